#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "json/src/value.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {

// The program's event stream, read on a thread of its own: every channel message in arrival
// order.
class EventStreamReader {
 public:
  explicit EventStreamReader(const RunningProgram& program);
  ~EventStreamReader();
  EventStreamReader(const EventStreamReader&) = delete;
  EventStreamReader& operator=(const EventStreamReader&) = delete;

  // The messages of one channel so far, waiting until there are at least `count`.
  std::vector<json::Value> messages(std::uint64_t channel, std::size_t count,
                                    std::chrono::milliseconds timeout);

 private:
  httplib::Client client_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string buffer_;
  std::vector<json::Value> events_;
  std::thread reader_;
};

}  // namespace tessaryn::app::testing
