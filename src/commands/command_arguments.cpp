/*
 * Finds an argument's value by key in the call's payload and words the rejection text; the
 * header's reading templates use both steps.
 */
#include "src/commands/command_arguments.hpp"

namespace tessaryn::app {

std::string CommandArguments::rejection(std::string_view key, std::string_view reason) const {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
         "`: " + std::string(reason);
}

std::expected<const json::Value*, std::string> CommandArguments::lookup(
    std::string_view key) const {
  // Null when the payload holds another alternative, such as raw bytes, which have no keys to
  // search.
  const auto* value = std::get_if<json::Value>(&payload_);
  if (value == nullptr) {
    return std::unexpected(rejection(key, "command " + std::string(command_) +
                                              " expected a value for key " + std::string(key) +
                                              " but the IPC call used a bytes payload"));
  }
  // A payload that is not an object has no members.
  return value->find(key);
}

}  // namespace tessaryn::app
