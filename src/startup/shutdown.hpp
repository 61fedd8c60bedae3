#pragma once

#include <chrono>

#include "src/state/app_state.hpp"
#include "src/system/async_runtime.hpp"

namespace tessaryn::app {

// How long the end waits for long-running commands before it leaves them to the system.
inline constexpr std::chrono::seconds kTaskGrace{10};
// How long the answers still being written at the end may take before they are given up.
inline constexpr std::chrono::seconds kAnswerGrace{10};

// Stops the runs in progress (each ends with what it has found and answers its call) and waits
// at most kTaskGrace for every long-running command; false when one is still at work, whose
// store writes are crash-safe: the process may then end without running the destructors its
// thread still uses.
bool finish_long_running_commands(const AppState& state, AsyncRuntime& runtime);

}  // namespace tessaryn::app
