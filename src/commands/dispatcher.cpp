#include "src/commands/dispatcher.hpp"

#include <exception>
#include <memory>
#include <optional>

#include "src/commands/command_table.hpp"

namespace tessaryn::app {
namespace {

// Rejects a call whose work ended by an exception or never started: with the command's own
// error object for a task's failure, else with the text.
void reject_failed(Invocation& call, TaskFailure task_failure, const std::string& what,
                   const std::string& reason) {
  if (call.reply.answered()) return;
  if (task_failure != nullptr) return call.reply.reject(task_failure(reason));
  call.reply.reject_text("command " + call.command + " " + what + (reason.empty() ? "" : ": ") +
                         reason);
}

// The program's last-resort catch: runs `step` so that no exception leaves it, the call
// rejected with the failure's text. Every other failure travels as a value.
template <class Step>
void guarded(Invocation& call, TaskFailure task_failure, Step&& step) {
  try {
    step();
  } catch (const std::exception& failure) {
    reject_failed(call, task_failure, "failed", failure.what());
  } catch (...) {
    reject_failed(call, task_failure, "failed", "unknown failure");
  }
}

// Admits the call here, in the order calls arrive, and runs its work on a task.
void start_long_running(const CommandEntry& entry, const AppState& state, AsyncRuntime& runtime,
                        Invocation invocation) {
  auto call = std::make_shared<Invocation>(std::move(invocation));
  std::optional<CommandJob> job;
  guarded(*call, entry.task_failure, [&] { job = entry.admit(state, *call); });
  if (!job) return;
  auto started = runtime.spawn([call, job = std::move(*job), failure = entry.task_failure] {
    guarded(*call, failure, [&] { job(*call); });
  });
  if (!started) reject_failed(*call, entry.task_failure, "could not start", started.error());
}

}  // namespace

std::string command_not_found_text(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

bool invoke_dispatcher(const AppState& state, AsyncRuntime& runtime, Invocation invocation) {
  const CommandEntry* entry = find_command(invocation.command);
  if (entry == nullptr) {
    invocation.reply.release();
    return false;
  }
  if (entry->mode() == CommandMode::ordinary) {
    guarded(invocation, nullptr, [&] { entry->handler(state, invocation); });
  } else {
    start_long_running(*entry, state, runtime, std::move(invocation));
  }
  return true;
}

}  // namespace tessaryn::app
