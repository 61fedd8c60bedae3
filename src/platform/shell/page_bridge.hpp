#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "json/src/value.hpp"
#include "src/commands/invocation.hpp"
#include "src/platform/shell/app_configuration.hpp"
#include "src/platform/shell/main_loop_queue.hpp"

namespace tessaryn::app {

// One call the page posted to the script message handler: {"id", "cmd", "args"}.
struct PageMessage {
  std::uint64_t id = 0;
  std::string command{};
  json::Value args = json::Value::object();
};

// The id when the text names one (so the call can be rejected), and the reason it is unusable.
struct PageMessageError {
  std::optional<std::uint64_t> id{};
  std::string reason{};
};

std::expected<PageMessage, PageMessageError> parse_page_message(std::string_view text);

// The scripts the shell runs in the page to answer a call and to deliver a channel message.
std::string reply_script(std::uint64_t id, const Reply& reply);
std::string channel_message_script(std::uint64_t channel, std::string_view message_json);

// A call of one of the shell's own services. Its reply may be answered from any thread.
struct ShellCall {
  json::Value args = json::Value::object();
  ReplyHandle reply{};
  std::shared_ptr<ChannelSink> channels{};
};

using ShellService = std::function<void(ShellCall)>;

// The frame a message was posted from, as the shell's relay in that frame reports it.
struct SendingFrame {
  bool main_frame = false;
  std::string_view uri{};
};

// The shell's end of the page bridge. Every member runs on the GUI thread; replies and channel
// messages may come from any thread and reach the page through the main-loop queue, in the
// order they were sent. Answers meant for a page that has been replaced are dropped.
class PageBridge {
 public:
  // Runs a script in the page (GUI thread).
  using EvaluateScript = std::function<void(const std::string& script)>;
  // Hands a call to the command layer; false when it knows no such command.
  using RunCommand = std::function<bool(Invocation)>;

  PageBridge(const AppConfiguration& config, std::string page_origin,
             std::shared_ptr<MainLoopQueue> queue, EvaluateScript evaluate, RunCommand run);
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // Registers the service behind an allow-listed "shell:" name.
  void add_service(std::string_view name, ShellService service);

  // One message posted from `frame`; only the main frame of the page's own origin is heard.
  void receive(const SendingFrame& frame, std::string_view text);

  // A new document replaced the page: what was meant for the old one is dropped.
  void page_replaced();

  // Where commands send their channel messages.
  std::shared_ptr<ChannelSink> channels() const { return channels_; }

 private:
  struct Delivery;
  class Channels;

  ReplyHandle reply_handle(std::uint64_t id, std::string command) const;

  const AppConfiguration& config_;
  const std::string page_origin_;
  std::shared_ptr<Delivery> delivery_;
  std::shared_ptr<ChannelSink> channels_;
  RunCommand run_;
  std::map<std::string, ShellService, std::less<>> services_;
};

// True when `uri` is a document of `origin` ("scheme://host"): the origin followed by "/" or
// nothing else.
bool uri_has_origin(std::string_view uri, std::string_view origin);

}  // namespace tessaryn::app
