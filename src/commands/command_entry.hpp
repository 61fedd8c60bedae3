#pragma once

#include <string_view>
#include <vector>

#include "src/commands/invocation.hpp"
#include "src/startup/app_state.hpp"

namespace tessaryn::app {

// Ordinary commands run one at a time on the command thread; long-running ones on a task of
// their own.
enum class CommandMode { ordinary, long_running };

// Reads the call's arguments, runs its operation and answers through the reply handle. Never
// lets an exception out.
using CommandHandler = void (*)(const AppState& state, Invocation& call);

struct CommandEntry {
  std::string_view name;
  CommandMode mode = CommandMode::ordinary;
  CommandHandler handler = nullptr;
};

using CommandFamily = std::vector<CommandEntry>;

}  // namespace tessaryn::app
