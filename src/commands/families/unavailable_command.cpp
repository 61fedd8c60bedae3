/*
 * Rejects the call at once, without reading its payload or touching the application state.
 */
#include "src/commands/families/unavailable_command.hpp"

namespace tessaryn::app {

void answer_unavailable(const AppState&, Invocation& call) {
  call.reply.reject_text("command " + call.command + " is not available yet");
}

}  // namespace tessaryn::app
