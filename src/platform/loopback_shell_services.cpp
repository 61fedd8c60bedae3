/*
 * Settles the reply of an allow-listed shell call before returning true; on false the reply is
 * untouched and the caller still has to answer it. An unlisted "shell:" name also takes the false
 * path.
 */
#include "src/platform/loopback_shell_services.hpp"

namespace tessaryn::app {

bool answer_shell_service_over_loopback(const AppConfiguration& config,
                                        const std::optional<std::string>& export_dir,
                                        Invocation& call) {
  if (!call.command.starts_with("shell:") || !config.allows(call.command)) return false;
  if (call.command == "shell:dialog_open_folder") {
    call.reply.resolve(export_dir ? json_string_text(*export_dir) : "null");
  } else {
    call.reply.reject_text("shell operation " + call.command +
                           " is unsupported: tessaryn --serve has no desktop shell");
  }
  return true;
}

}  // namespace tessaryn::app
