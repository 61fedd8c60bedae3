#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tessaryn::app {

// Where the transport delivers channel messages to the page: in send order per channel, from
// any thread. A message for a page that is gone is dropped.
class ChannelSink {
 public:
  virtual ~ChannelSink() = default;
  // False when the message could not be delivered.
  virtual bool send(std::uint64_t channel, std::string message) noexcept = 0;
};

// One channel the page created and passed as an argument ({"channel": N}).
class Channel {
 public:
  Channel(std::shared_ptr<ChannelSink> sink, std::uint64_t id) : sink_(std::move(sink)), id_(id) {}

  std::uint64_t id() const { return id_; }
  // Sends one JSON text; false when it was not delivered. Never throws.
  bool send(std::string json_text) const noexcept {
    return sink_ != nullptr && sink_->send(id_, std::move(json_text));
  }

 private:
  std::shared_ptr<ChannelSink> sink_;
  std::uint64_t id_;
};

}  // namespace tessaryn::app
