#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "json/src/value.hpp"

namespace tessaryn::app {

// How a call ended: resolved with a JSON result, or rejected with a JSON error value. Both
// carry compact JSON text.
struct Reply {
  enum class Outcome { resolved, rejected };
  Outcome outcome = Outcome::resolved;
  std::string json;

  friend bool operator==(const Reply&, const Reply&) = default;
};

using ReplySink = std::function<void(Reply)>;

// Answers one call exactly once. A handle that is dropped unanswered rejects the call, so a
// page never waits forever; `release` drops it without a word (the transport answers an
// unknown command itself). Movable, not copyable; safe to answer from any thread.
class ReplyHandle {
 public:
  ReplyHandle() = default;
  ReplyHandle(std::string command, ReplySink sink)
      : command_(std::move(command)), sink_(std::move(sink)) {}
  ReplyHandle(ReplyHandle&& other) noexcept;
  ReplyHandle& operator=(ReplyHandle&& other) noexcept;
  ReplyHandle(const ReplyHandle&) = delete;
  ReplyHandle& operator=(const ReplyHandle&) = delete;
  ~ReplyHandle();

  // Resolves with a JSON text written by the caller.
  void resolve(std::string json_text);
  // Rejects with a JSON value, written compact.
  void reject(const json::Value& error);
  // Rejects with a JSON string holding `text`.
  void reject_text(std::string_view text);
  // Drops the handle without answering.
  void release();

  bool answered() const { return !sink_; }

 private:
  void send(Reply reply);
  void reject_unanswered() noexcept;

  std::string command_;
  ReplySink sink_;
};

// The compact JSON text of a JSON string.
std::string json_string_text(std::string_view text);

}  // namespace tessaryn::app
