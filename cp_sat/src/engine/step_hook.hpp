#pragma once

// Where a test makes a step on one of the engine's threads fail.

#include <functional>

namespace tessaryn::cp_sat::engine {

// The steps on the engine's threads that call the hook as they begin.
enum class EngineStep {
  kLocalSearch,        // a local search, on its thread
  kNeighbourhoodDraw,  // the drawing of a neighbourhood, on a neighbourhood worker
  kFullRound,          // a round over the whole model, on the solving thread
};

// Called on the step's thread; a hook that throws stands for a step that fails (out of
// memory, say). Empty unless a test sets one.
using StepHook = std::function<void(EngineStep)>;

}  // namespace tessaryn::cp_sat::engine
