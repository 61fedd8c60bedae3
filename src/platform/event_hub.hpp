#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "src/commands/channel.hpp"

namespace tessaryn::app {

// One open event stream of a page: the channel messages sent since it opened, in send order.
class EventStream {
 public:
  // A stream keeps at most this many undelivered messages; later ones are dropped.
  static constexpr std::size_t kMaxPending = 100000;

  // The next event text ({"channel":N,"message":M}), none when `timeout` passed first or the
  // stream is closed.
  std::optional<std::string> next(std::chrono::milliseconds timeout);
  bool closed() const;

 private:
  friend class EventHub;
  bool push(const std::string& event);
  void close();

  mutable std::mutex mutex_;
  // Guarded by mutex_.
  std::deque<std::string> pending_;
  bool closed_ = false;
  std::condition_variable ready_;
};

// The channels of the loopback transport: ids handed out to pages, and every message sent on
// one delivered to each open event stream.
class EventHub final : public ChannelSink {
 public:
  std::uint64_t create_channel();
  bool send(std::uint64_t channel, std::string message) noexcept override;

  std::shared_ptr<EventStream> open_stream();
  void close_stream(const std::shared_ptr<EventStream>& stream);
  // Ends every stream; later streams open closed.
  void close_all();

 private:
  std::atomic<std::uint64_t> next_channel_{1};
  std::mutex mutex_;
  // Guarded by mutex_.
  std::vector<std::shared_ptr<EventStream>> streams_;
  bool closed_ = false;
};

}  // namespace tessaryn::app
