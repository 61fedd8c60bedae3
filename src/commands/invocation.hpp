#pragma once

#include <memory>
#include <string>
#include <variant>

#include "json/src/value.hpp"
#include "src/commands/channel.hpp"
#include "src/commands/reply_handle.hpp"

namespace tessaryn::app {

// A payload sent as raw bytes instead of JSON.
struct RawBytes {
  std::string bytes;
};

using Payload = std::variant<json::Value, RawBytes>;

// One call of the page, as a transport hands it to the dispatcher: the command name, its
// payload, the handle that answers it, and where its channel arguments send their messages.
struct Invocation {
  std::string command;
  Payload payload = json::Value::object();
  ReplyHandle reply;
  std::shared_ptr<ChannelSink> channels = nullptr;
};

}  // namespace tessaryn::app
