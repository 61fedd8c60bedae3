#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "concurrency/src/thread_safety.hpp"
#include "src/commands/channel.hpp"
#include "src/system/ready_flag.hpp"

namespace tessaryn::app {

// One open event stream of a page: the channel messages sent since it opened, in send order.
class EventStream {
 public:
  // A stream keeps at most this many undelivered messages; later ones are dropped.
  static constexpr std::size_t kMaxPending = 100000;

  explicit EventStream(ReadyFlag ready) : ready_(std::move(ready)) {}

  // Readable while a message waits or the stream is closed.
  int ready_fd() const { return ready_.fd(); }
  // The event texts ({"channel":N,"message":M}) sent since the last call, in send order; none
  // once the stream is closed.
  std::vector<std::string> take();
  // The next event text, none when `timeout` passed first or the stream is closed.
  std::optional<std::string> next(std::chrono::milliseconds timeout);
  bool closed() const;

 private:
  friend class EventHub;
  bool push(const std::string& event) EXCLUDES(mutex_);
  void close() EXCLUDES(mutex_);

  mutable concurrency::Mutex mutex_;
  // Raised and lowered with mutex_ held, so that it is raised exactly while a message is
  // pending or the stream is closed; waited on without it.
  const ReadyFlag ready_;
  std::deque<std::string> pending_ GUARDED_BY(mutex_);
  bool closed_ GUARDED_BY(mutex_) = false;
};

// The channels of the loopback transport: ids handed out to pages, and every message sent on
// one delivered to each open event stream.
class EventHub final : public ChannelSink {
 public:
  // Streams open at once; one more is refused.
  static constexpr std::size_t kMaxStreams = 128;

  std::uint64_t create_channel();
  bool send(std::uint64_t channel, std::string message) noexcept override;

  // A new stream, or why none can be opened (the text a refusal shows).
  std::expected<std::shared_ptr<EventStream>, std::string> open_stream();
  void close_stream(const std::shared_ptr<EventStream>& stream);
  // Ends every stream; later streams open closed.
  void close_all();

 private:
  std::atomic<std::uint64_t> next_channel_{1};
  concurrency::Mutex mutex_;
  std::vector<std::shared_ptr<EventStream>> streams_ GUARDED_BY(mutex_);
  bool closed_ GUARDED_BY(mutex_) = false;
};

}  // namespace tessaryn::app
