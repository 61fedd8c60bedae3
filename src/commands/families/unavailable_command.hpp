#pragma once

#include "src/commands/command_entry.hpp"

namespace tessaryn::app {

// The handler of a command whose operation this build does not have yet: rejects the call
// with "command NAME is not available yet".
void answer_unavailable(const AppState& state, Invocation& call);

}  // namespace tessaryn::app
