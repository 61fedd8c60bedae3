#pragma once

#include <chrono>

namespace tessaryn::cp_sat {

// An instant on the steady clock: a run's deadline, a phase's end, when a solve was asked for.
// One clock serves the command, the run, its solves and the engine.
using RunInstant = std::chrono::steady_clock::time_point;

}  // namespace tessaryn::cp_sat
