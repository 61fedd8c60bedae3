/*
 * Parses the event stream on a background thread into one mutex-guarded list, which callers rescan
 * as data arrives until their channel has enough messages.
 */
#include "event_stream_reader.hpp"

#include "json/src/parser.hpp"

namespace tessaryn::app::testing {

EventStreamReader::EventStreamReader(const RunningProgram& program)
    : client_("127.0.0.1", program.port()) {
  client_.set_read_timeout(std::chrono::seconds(120));
  reader_ = std::thread([this, token = program.token()] {
    client_.Get("/ipc/events?token=" + token, [this](const char* data, std::size_t size) {
      std::lock_guard lock(mutex_);
      buffer_.append(data, size);
      // A chunk can end inside an event: from "data: 1\n\ndata: 2" the first is parsed and "data:
      // 2" stays buffered for more bytes.
      for (std::size_t end; (end = buffer_.find("\n\n")) != std::string::npos;) {
        const std::string event = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        if (!event.starts_with("data: ")) continue;
        if (auto value = json::parse(event.substr(6))) events_.push_back(*value);
      }
      arrived_.notify_all();
      return !stopping_.load();
    });
  });
}

EventStreamReader::~EventStreamReader() {
  stopping_ = true;
  client_.stop();
  // The thread uses the members, so it must end before they are destroyed.
  reader_.join();
}

std::vector<json::Value> EventStreamReader::messages(std::uint64_t channel, std::size_t count,
                                                     std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::vector<json::Value> found;
  arrived_.wait_for(lock, timeout, [&] {
    // Each wake rescans the whole list, so matches kept from the last pass would be counted twice.
    found.clear();
    for (const json::Value& event : events_) {
      const json::Value* id = event.find("channel");
      const json::Value* message = event.find("message");
      if (id != nullptr && message != nullptr && id->as_unsigned() == channel) {
        found.push_back(*message);
      }
    }
    return found.size() >= count;
  });
  // After a timeout this holds fewer than `count` messages, possibly none.
  return found;
}

}  // namespace tessaryn::app::testing
