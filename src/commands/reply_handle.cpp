/*
 * Carries the single answer of a call to its sink. The answering methods meet in send, which takes
 * the sink out of the handle before calling it; an empty sink therefore marks a handle that is
 * answered, released or moved from, and a later answer does nothing. A handle destroyed or
 * assigned over while still holding a sink first rejects its call.
 */
#include "src/commands/reply_handle.hpp"

#include <utility>

#include "json/src/writer.hpp"
#include "src/payloads/ipc_text.hpp"

namespace tessaryn::app {

std::string json_string_text(std::string_view text) {
  json::Writer writer = json::Writer::ipc();
  writer.string(text);
  return ipc_text(std::move(writer));
}

// The exchange leaves the source's sink surely empty, which a plain move of a std::function does
// not promise; otherwise the source's destructor could reject a call that now belongs to this
// handle.
ReplyHandle::ReplyHandle(ReplyHandle&& other) noexcept
    : command_(std::move(other.command_)), sink_(std::exchange(other.sink_, nullptr)) {}

ReplyHandle& ReplyHandle::operator=(ReplyHandle&& other) noexcept {
  if (this != &other) {
    // The call held so far is closed before its name and sink are overwritten, or it would never
    // get an answer.
    reject_unanswered();
    command_ = std::move(other.command_);
    sink_ = std::exchange(other.sink_, nullptr);
  }
  return *this;
}

ReplyHandle::~ReplyHandle() { reject_unanswered(); }

void ReplyHandle::resolve(std::string json_text) {
  send(Reply{.outcome = Reply::Outcome::resolved, .json = std::move(json_text)});
}

void ReplyHandle::reject(const json::Value& error) {
  json::Writer writer = json::Writer::ipc();
  writer.value(error);
  send(Reply{.outcome = Reply::Outcome::rejected, .json = ipc_text(std::move(writer))});
}

void ReplyHandle::reject_text(std::string_view text) {
  send(Reply{.outcome = Reply::Outcome::rejected, .json = json_string_text(text)});
}

void ReplyHandle::release() { sink_ = nullptr; }

void ReplyHandle::send(Reply reply) {
  // Emptied before the call, so a sink that throws or comes back to this handle cannot cause a
  // second answer.
  ReplySink sink = std::exchange(sink_, nullptr);
  if (sink) sink(std::move(reply));
}

void ReplyHandle::reject_unanswered() noexcept {
  if (!sink_) return;
  try {
    reject_text("command " + command_ + " ended without a reply");
  } catch (...) {
    // Building the text or running the sink may throw, and an exception leaving this noexcept
    // function would end the program. The failure may come before send has taken the sink, so it
    // is cleared here too.
    sink_ = nullptr;
  }
}

}  // namespace tessaryn::app
