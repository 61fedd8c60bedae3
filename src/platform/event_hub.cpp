/*
 * Spreads channel messages to the open event streams, each with its own queue and ready flag. send
 * formats a message once and pushes it to each stream; a reader waits on the flag and collects
 * with take or next. The hub's lock is taken before a stream's lock, never the other way round.
 */
#include "src/platform/event_hub.hpp"

#include <algorithm>

namespace tessaryn::app {

std::vector<std::string> EventStream::take() {
  concurrency::MutexLock lock(mutex_);
  // Messages still pending at the close are not handed out, and the flag stays raised so that
  // waiters notice the end.
  if (closed_) return {};
  std::vector<std::string> events(std::make_move_iterator(pending_.begin()),
                                  std::make_move_iterator(pending_.end()));
  pending_.clear();
  ready_.lower();
  return events;
}

std::optional<std::string> EventStream::next(std::chrono::milliseconds timeout) {
  // Waits without the lock, since push needs it to raise the flag.
  ready_.wait_for(timeout);
  concurrency::MutexLock lock(mutex_);
  // Checked again under the lock: the wait may have timed out, or another reader may have taken
  // the message.
  if (closed_ || pending_.empty()) return std::nullopt;
  std::string event = std::move(pending_.front());
  pending_.pop_front();
  if (pending_.empty()) ready_.lower();
  return event;
}

bool EventStream::closed() const {
  concurrency::MutexLock lock(mutex_);
  return closed_;
}

bool EventStream::push(const std::string& event) {
  concurrency::MutexLock lock(mutex_);
  if (closed_ || pending_.size() >= kMaxPending) return false;
  pending_.push_back(event);
  ready_.raise();
  return true;
}

void EventStream::close() {
  concurrency::MutexLock lock(mutex_);
  closed_ = true;
  ready_.raise();
}

std::uint64_t EventHub::create_channel() { return next_channel_.fetch_add(1); }

// The message must already be JSON, as it is inserted unquoted: channel 7 with [1] gives
// {"channel":7,"message":[1]}. Returns true when at least one stream took it; an exception counts
// as not delivered.
bool EventHub::send(std::uint64_t channel, std::string message) noexcept {
  try {
    const std::string event =
        "{\"channel\":" + std::to_string(channel) + ",\"message\":" + message + "}";
    concurrency::MutexLock lock(mutex_);
    bool delivered = false;
    // push stands on the left so that it runs for each stream even after one has accepted.
    for (const auto& stream : streams_) delivered = stream->push(event) || delivered;
    return delivered;
  } catch (...) {
    return false;
  }
}

std::expected<std::shared_ptr<EventStream>, std::string> EventHub::open_stream() {
  auto ready = ReadyFlag::create();
  if (!ready) return std::unexpected("cannot open an event stream: " + ready.error());
  auto stream = std::make_shared<EventStream>(std::move(*ready));
  concurrency::MutexLock lock(mutex_);
  if (closed_) {
    // Returned closed rather than refused, so the reader sees an ended stream.
    stream->close();
  } else if (streams_.size() >= kMaxStreams) {
    return std::unexpected("too many event streams are open (at most " +
                           std::to_string(kMaxStreams) + ")");
  } else {
    streams_.push_back(stream);
  }
  return stream;
}

void EventHub::close_stream(const std::shared_ptr<EventStream>& stream) {
  stream->close();
  concurrency::MutexLock lock(mutex_);
  std::erase(streams_, stream);
}

void EventHub::close_all() {
  concurrency::MutexLock lock(mutex_);
  closed_ = true;
  for (const auto& stream : streams_) stream->close();
  streams_.clear();
}

}  // namespace tessaryn::app
