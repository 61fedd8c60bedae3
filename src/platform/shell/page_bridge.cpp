/*
 * Takes calls from the page and sends answers back as scripts for it to evaluate. `receive` checks
 * the sender, parses the text and routes "shell:" names to `services_` and other commands to
 * `run_`. Replies and channel messages both go through `Delivery`, which queues the script for the
 * GUI thread. Each reply handle and `Channels` object keeps the number of the page it was made
 * for, so a late answer does not reach the document that replaced it.
 */
#include "src/platform/shell/page_bridge.hpp"

#include <iostream>

#include "json/src/parser.hpp"
#include "src/commands/dispatcher.hpp"

namespace tessaryn::app {

// Shared by the bridge, its reply handles, its channels and the queued work, so an answer that
// comes after the bridge is gone still finds it alive.
struct PageBridge::Delivery {
  // Set at construction and only read after: the queue takes work from any thread, and
  // `evaluate` runs only in that work, on the GUI thread.
  std::shared_ptr<MainLoopQueue> queue;
  EvaluateScript evaluate;
  // Counts the documents the view has loaded; written on the GUI thread, read on any.
  std::atomic<std::uint64_t> page{0};

  // Queues `script` for the page that was current at `for_page`; false when that page is gone.
  static bool send(const std::shared_ptr<Delivery>& self, std::uint64_t for_page,
                   std::string script) {
    if (self->page.load() != for_page) return false;
    return self->queue->post([self, for_page, script = std::move(script)] {
      // Checked again because the page may be replaced between queueing and running. True from
      // `send` therefore means queued, not evaluated.
      if (self->page.load() == for_page) self->evaluate(script);
    });
  }
};

// The channels of one page: a message for a page that has been replaced is dropped.
class PageBridge::Channels final : public ChannelSink {
 public:
  Channels(std::shared_ptr<Delivery> delivery, std::uint64_t page)
      : delivery_(std::move(delivery)), page_(page) {}

  bool send(std::uint64_t channel, std::string message) noexcept override {
    // An exception leaving a noexcept function would end the program, so failures such as a lack
    // of memory become false.
    try {
      return Delivery::send(delivery_, page_, channel_message_script(channel, message));
    } catch (...) {
      return false;
    }
  }

 private:
  std::shared_ptr<Delivery> delivery_;
  std::uint64_t page_;
};

bool uri_has_origin(std::string_view uri, std::string_view origin) {
  if (!uri.starts_with(origin)) return false;
  const std::string_view rest = uri.substr(origin.size());
  return rest.empty() || rest.front() == '/';
}

std::expected<PageMessage, PageMessageError> parse_page_message(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return std::unexpected(PageMessageError{.reason = value.error().message});
  if (value->kind() != json::Kind::object) {
    return std::unexpected(PageMessageError{.reason = "a call must be a JSON object"});
  }
  // Read before the other fields, so that later errors can carry the id and be answered; without
  // one the caller can only log.
  const json::Value* id = value->find("id");
  if (id == nullptr || id->kind() != json::Kind::unsigned_integer) {
    return std::unexpected(PageMessageError{.reason = "a call needs a numeric \"id\""});
  }
  PageMessage message{.id = id->as_unsigned()};
  const json::Value* command = value->find("cmd");
  if (command == nullptr || command->kind() != json::Kind::string || command->as_string().empty()) {
    return std::unexpected(PageMessageError{.id = message.id, .reason = "a call needs a \"cmd\""});
  }
  message.command = command->as_string();
  if (const json::Value* args = value->find("args"); args != nullptr && !args->is_null()) {
    if (args->kind() != json::Kind::object) {
      return std::unexpected(
          PageMessageError{.id = message.id, .reason = "\"args\" must be a JSON object"});
    }
    message.args = *args;
  }
  return message;
}

// `reply.json` goes into the script unescaped and must be valid JSON. Id 7 resolved with null
// gives a call of `resolve(7,null)`; the `&&` guard makes the script do nothing on a page without
// the object.
std::string reply_script(std::uint64_t id, const Reply& reply) {
  const char* method = reply.outcome == Reply::Outcome::resolved ? "resolve" : "reject";
  return std::string("window.__tessaryn&&window.__tessaryn.") + method + "(" + std::to_string(id) +
         "," + reply.json + ");";
}

std::string channel_message_script(std::uint64_t channel, std::string_view message_json) {
  return "window.__tessaryn&&window.__tessaryn.message(" + std::to_string(channel) + "," +
         std::string(message_json) + ");";
}

// The first channels get page 0, the value `Delivery::page` starts with.
PageBridge::PageBridge(const AppConfiguration& config, std::string page_origin,
                       std::shared_ptr<MainLoopQueue> queue, EvaluateScript evaluate,
                       RunCommand run)
    : config_(config),
      page_origin_(std::move(page_origin)),
      delivery_(std::make_shared<Delivery>(std::move(queue), std::move(evaluate))),
      channels_(std::make_shared<Channels>(delivery_, 0)),
      run_(std::move(run)) {}

void PageBridge::add_service(std::string_view name, ShellService service) {
  services_.insert_or_assign(std::string(name), std::move(service));
}

// Call it on the GUI thread: the separate load and store rely on a single writer. Channels and
// reply handles given out earlier keep the old number, so their sends now return false.
void PageBridge::page_replaced() {
  const std::uint64_t page = delivery_->page.load() + 1;
  delivery_->page.store(page);
  channels_ = std::make_shared<Channels>(delivery_, page);
}

// Captures the page current at this call, not the one current when the answer comes.
ReplyHandle PageBridge::reply_handle(std::uint64_t id, std::string command) const {
  return ReplyHandle(std::move(command),
                     [delivery = delivery_, page = delivery_->page.load(), id](Reply reply) {
                       Delivery::send(delivery, page, reply_script(id, reply));
                     });
}

void PageBridge::receive(const SendingFrame& frame, std::string_view text) {
  // Messages from subframes or foreign origins are logged and get no reply.
  if (!frame.main_frame || !uri_has_origin(frame.uri, page_origin_)) {
    std::cerr << "tessaryn: ignored a bridge message from "
              << (frame.main_frame ? "" : "a frame in ") << frame.uri << "\n";
    return;
  }
  auto message = parse_page_message(text);
  if (!message) {
    if (message.error().id) {
      reply_handle(*message.error().id, "")
          .reject_text("invalid bridge message: " + message.error().reason);
    } else {
      std::cerr << "tessaryn: ignored a bridge message: " << message.error().reason << "\n";
    }
    return;
  }
  ReplyHandle reply = reply_handle(message->id, message->command);
  if (message->command.starts_with("shell:")) {
    // The allow-list comes first, so a service that is registered but not listed stays out of
    // reach.
    if (!config_.allows(message->command)) {
      return reply.reject_text("shell operation " + message->command + " is not allowed");
    }
    auto service = services_.find(message->command);
    if (service == services_.end()) {
      return reply.reject_text("shell operation " + message->command + " is not available");
    }
    return service->second(ShellCall{
        .args = std::move(message->args), .reply = std::move(reply), .channels = channels_});
  }
  const std::string command = message->command;
  // A second handle for the same id, because the first moves into the invocation and cannot be
  // used here if `run_` returns false. Only one of them may answer, so this one is released when
  // the command is known.
  auto reject_unknown = reply_handle(message->id, command);
  const bool known = run_(Invocation{.command = command,
                                     .payload = std::move(message->args),
                                     .reply = std::move(reply),
                                     .channels = channels_});
  if (known) {
    reject_unknown.release();
  } else {
    reject_unknown.reject_text(command_not_found_text(command));
  }
}

}  // namespace tessaryn::app
