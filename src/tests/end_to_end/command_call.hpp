#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "json/src/value.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {

// One command's reply over HTTP: its status, its body, and the body as JSON (a body that is not
// JSON is its text as a JSON string; no reply at all is status -1).
struct Answer {
  int status = 0;
  std::string body;
  json::Value value;
};

// POST /ipc/COMMAND with the program's token.
Answer call(const RunningProgram& program, const std::string& command, const std::string& body,
            std::chrono::seconds read_timeout = std::chrono::seconds(120));

// The string member `key` of an object, or "" when it is absent or not a string.
std::string text_of(const json::Value& value, std::string_view key);

}  // namespace tessaryn::app::testing
