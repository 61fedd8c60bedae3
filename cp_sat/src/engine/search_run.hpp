#pragma once

// One search: clasp in rounds on a translated model, beside the local search.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/step_hook.hpp"

namespace tessaryn::cp_sat::engine {

struct AspifProgram;
class LeastMeasures;
class LinearRows;
struct SearchSettings;
class LocalSearchRace;
class SolutionCallback;
class WakeSignal;

struct SearchContext {
  const CpModelProto& model;
  const AspifProgram& program;
  const LinearRows& rows;      // of the model, with the objective's as the last
  const LeastMeasures& least;  // over those rows: every solution is taken at its own cost
  const SearchSettings& settings;
  SolutionCallback* callback;  // null for none
  const std::atomic<bool>& stop_requested;
  const WakeSignal& wake;
  std::chrono::steady_clock::time_point start;
  LocalSearchRace* local_search = nullptr;  // racing clasp from the start; null for none
  // A solution already reported (the hinted one), to improve on; null for none.
  const std::vector<std::int64_t>* incumbent = nullptr;
  const StepHook* step_hook = nullptr;  // null or empty for none
};

// Runs clasp on the program until it ends, is stopped or reaches the deadline; an
// optimisation that stalls is started again from its best solution.
CpSolverResponse run_search(const SearchContext& context, const std::filesystem::path& clasp);

}  // namespace tessaryn::cp_sat::engine
