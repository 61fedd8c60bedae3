#pragma once

// One round of a search: clasp over the whole model or over one neighbourhood of the best
// solution, from its start until it ends. Made fresh for every round.

#include <chrono>
#include <optional>
#include <utility>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"

namespace tessaryn::cp_sat::engine {

struct SearchRound {
  using Clock = std::chrono::steady_clock;

  // `full_program` must outlive the round.
  SearchRound(int number, const AspifProgram& full_program,
              std::optional<AspifProgram> neighbourhood, bool bounded)
      : number(number),
        full_program(full_program),
        neighbourhood(std::move(neighbourhood)),
        bounded(bounded) {}

  // What this round's clasp reads.
  const AspifProgram& program() const { return neighbourhood ? *neighbourhood : full_program; }

  int number;  // 0 for the first
  const AspifProgram& full_program;
  std::optional<AspifProgram> neighbourhood;  // the model with every held variable fixed
  bool bounded;  // this round's clasp looks only below the best solution
  ClaspOutputParser parser;
  Clock::time_point start;                         // when its clasp started
  bool clasp_solving = false;                      // its clasp has read the program
  std::optional<Clock::time_point> solving_since;  // its clasp began to solve
  std::optional<Clock::time_point> first_model;    // of its clasp
  // When its clasp last found a better solution than the best so far; the local search's
  // finds are not the round's and do not keep it going.
  std::optional<Clock::time_point> last_gain;
  bool restarting = false;  // it was interrupted to start the next one
};

}  // namespace tessaryn::cp_sat::engine
