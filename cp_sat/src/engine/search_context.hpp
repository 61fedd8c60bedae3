#pragma once

// What the techniques of one search share: the model, its program and rows, the settings, the
// callback, the stop request and the local search racing clasp.

#include <atomic>
#include <cstdint>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/step_hook.hpp"
#include "cp_sat/src/time/run_instant.hpp"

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
  RunInstant start;
  LocalSearchRace* local_search = nullptr;  // racing clasp from the start; null for none
  // A solution already reported (the hinted one), to improve on; null for none.
  const std::vector<std::int64_t>* incumbent = nullptr;
  const StepHook* step_hook = nullptr;  // null or empty for none

  // Calls the step hook, if any, as the step begins on this thread.
  void begin_step(EngineStep step) const {
    if (step_hook != nullptr && *step_hook) (*step_hook)(step);
  }
};

}  // namespace tessaryn::cp_sat::engine
