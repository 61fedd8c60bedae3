#pragma once

// What a search has found and how it ended, and the responses built from it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

// The best solution of a search and what is known of the optimum.
struct BestKnown {
  std::optional<std::vector<std::int64_t>> values;
  Int128 inner = 0;                 // the objective of the values
  Int128 lower_bound = 0;           // on that objective
  bool optimum_known = false;       // no assignment beats the values
  std::string_view optimum_source;  // how that is known
};

// How the rounds of a search went.
struct SearchOutcome {
  int rounds = 0;                                // whose clasp was started
  ClaspResult full_result = ClaspResult::kNone;  // of the last round over the whole model
  ClaspResult last_result = ClaspResult::kNone;  // of the last round's clasp
  bool interrupted = false;                      // stopped or out of time
  bool reached_deadline = false;
  // An exception ended a thread of the search (its text).
  std::optional<std::string> thread_failure;
  std::optional<std::string> io_error;
  std::optional<std::string> model_error;
  std::optional<std::string> format_error;
  std::string error_tail;  // the last bytes clasp wrote to its error output
  std::string ending;      // how the last clasp ended and what it printed first
};

// The responses of one search, from what it has found and how its rounds went.
class SearchResponse {
 public:
  using Clock = std::chrono::steady_clock;

  // The model must outlive the builder; `has_minimize`: the program minimises.
  SearchResponse(const CpModelProto& model, bool has_minimize, Clock::time_point start)
      : model_(model), has_minimize_(has_minimize), start_(start) {}

  // What went wrong, for solution_info; empty when the run was sound.
  static std::string problem_text(const BestKnown& best, const SearchOutcome& outcome);
  CpSolverResponse final_response(const BestKnown& best, const SearchOutcome& outcome,
                                  const std::string& problem) const;
  // The best solution with the given status; there must be one.
  CpSolverResponse response_with_solution(const BestKnown& best, CpSolverStatus status) const;

 private:
  bool proven_optimal(const BestKnown& best, const SearchOutcome& outcome) const;
  // The best proven bound, never beyond the best solution found.
  double bound_value(const BestKnown& best) const;
  static std::string solution_info(const BestKnown& best, const SearchOutcome& outcome,
                                   const std::string& problem);
  double elapsed_seconds() const;

  const CpModelProto& model_;
  const bool has_minimize_;
  const Clock::time_point start_;
};

}  // namespace tessaryn::cp_sat::engine
