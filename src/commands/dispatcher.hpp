#pragma once

#include "src/commands/invocation.hpp"
#include "src/state/app_state.hpp"
#include "src/system/async_runtime.hpp"

namespace tessaryn::app {

// Finds the command by its name and runs its handler: an ordinary command on the calling
// thread, returning once the call is answered; a long-running one on a task of `runtime`,
// returning at once. False for an unknown name: the call is then dropped unanswered and the
// transport replies "Command NAME not found" itself.
bool invoke_dispatcher(const AppState& state, AsyncRuntime& runtime, Invocation invocation);

// "Command NAME not found".
std::string command_not_found_text(std::string_view name);

}  // namespace tessaryn::app
