/*
 * Sends a command to the running program as a blocking HTTP POST on the loopback address and packs
 * the outcome into an `Answer`, whose JSON members `text_of` can then read.
 */
#include "command_call.hpp"

#include <httplib.h>

#include "json/src/parser.hpp"

namespace tessaryn::app::testing {

Answer call(const RunningProgram& program, const std::string& command, const std::string& body,
            std::chrono::seconds read_timeout) {
  // The client is local to the call, so calls made from several threads share no connection.
  httplib::Client client("127.0.0.1", program.port());
  client.set_read_timeout(read_timeout);
  auto result = client.Post("/ipc/" + command, {{"Authorization", "Bearer " + program.token()}},
                            body, "application/json");
  if (!result) return Answer{.status = -1, .body = "", .value = json::Value()};
  auto value = json::parse(result->body);
  return Answer{.status = result->status,
                .body = result->body,
                .value = value ? *value : json::Value::string(result->body)};
}

std::string text_of(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  // The kind is checked before `as_string`, so a number or null member also gives "".
  return member != nullptr && member->kind() == json::Kind::string ? member->as_string() : "";
}

}  // namespace tessaryn::app::testing
