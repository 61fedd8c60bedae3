#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "json/src/value.hpp"
#include "src/commands/invocation.hpp"
#include "src/state/app_state.hpp"

namespace tessaryn::app {

// Ordinary commands run one at a time on the command thread; long-running ones on a task of
// their own.
enum class CommandMode { ordinary, long_running };

// Reads the call's arguments, runs its operation and answers through the reply handle. Never
// lets an exception out.
using CommandHandler = void (*)(const AppState& state, Invocation& call);

// The work of an admitted long-running call, run on a task of its own.
using CommandJob = std::function<void(Invocation& call)>;

// Admits a long-running call on the command thread, in the order the calls arrive: reads its
// arguments and claims what it holds while it runs (its run slot), so a command dispatched
// after it finds the claim. Returns the work that goes on on a task, or nothing once it has
// answered the call itself.
using CommandAdmission = std::optional<CommandJob> (*)(const AppState& state, Invocation& call);

// The error object of a long-running call whose work threw or whose task could not start, from
// the runtime's description; a command without one is rejected with the text.
using TaskFailure = json::Value (*)(const std::string& reason);

// Exactly one of `handler` (an ordinary command) and `admit` (a long-running one) is set.
struct CommandEntry {
  std::string_view name;
  CommandHandler handler = nullptr;
  CommandAdmission admit = nullptr;
  TaskFailure task_failure = nullptr;

  CommandMode mode() const {
    return admit != nullptr ? CommandMode::long_running : CommandMode::ordinary;
  }
};

using CommandFamily = std::vector<CommandEntry>;

}  // namespace tessaryn::app
