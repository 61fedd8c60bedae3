#include "src/platform/event_hub.hpp"

#include <algorithm>

namespace tessaryn::app {

std::optional<std::string> EventStream::next(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, timeout, [this] { return closed_ || !pending_.empty(); });
  if (closed_ || pending_.empty()) return std::nullopt;
  std::string event = std::move(pending_.front());
  pending_.pop_front();
  return event;
}

bool EventStream::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

bool EventStream::push(const std::string& event) {
  std::lock_guard lock(mutex_);
  if (closed_ || pending_.size() >= kMaxPending) return false;
  pending_.push_back(event);
  ready_.notify_one();
  return true;
}

void EventStream::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  ready_.notify_all();
}

std::uint64_t EventHub::create_channel() { return next_channel_.fetch_add(1); }

bool EventHub::send(std::uint64_t channel, std::string message) noexcept {
  try {
    const std::string event =
        "{\"channel\":" + std::to_string(channel) + ",\"message\":" + message + "}";
    std::lock_guard lock(mutex_);
    bool delivered = false;
    for (const auto& stream : streams_) delivered = stream->push(event) || delivered;
    return delivered;
  } catch (...) {
    return false;
  }
}

std::shared_ptr<EventStream> EventHub::open_stream() {
  auto stream = std::make_shared<EventStream>();
  std::lock_guard lock(mutex_);
  if (closed_) {
    stream->close();
  } else {
    streams_.push_back(stream);
  }
  return stream;
}

void EventHub::close_stream(const std::shared_ptr<EventStream>& stream) {
  stream->close();
  std::lock_guard lock(mutex_);
  std::erase(streams_, stream);
}

void EventHub::close_all() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (const auto& stream : streams_) stream->close();
  streams_.clear();
}

}  // namespace tessaryn::app
