#include "src/commands/dispatcher.hpp"

#include <exception>
#include <memory>

#include "src/commands/command_table.hpp"

namespace tessaryn::app {
namespace {

// Runs a handler so that no exception leaves it: the call is rejected with the failure's text.
void run_handler(const CommandEntry& entry, const AppState& state, Invocation& call) {
  try {
    entry.handler(state, call);
  } catch (const std::exception& failure) {
    if (!call.reply.answered()) {
      call.reply.reject_text("command " + call.command + " failed: " + failure.what());
    }
  } catch (...) {
    if (!call.reply.answered()) call.reply.reject_text("command " + call.command + " failed");
  }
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
  if (entry->mode == CommandMode::ordinary) {
    run_handler(*entry, state, invocation);
    return true;
  }
  auto call = std::make_shared<Invocation>(std::move(invocation));
  try {
    runtime.spawn([entry, &state, call] { run_handler(*entry, state, *call); });
  } catch (const std::exception& failure) {
    call->reply.reject_text("command " + call->command + " could not start: " + failure.what());
  }
  return true;
}

}  // namespace tessaryn::app
