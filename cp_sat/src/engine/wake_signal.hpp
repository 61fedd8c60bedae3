#pragma once

// The descriptor that wakes the search loop of a solve.

#include <chrono>
#include <expected>
#include <string>

namespace tessaryn::cp_sat::engine {

// Wakes the search loop of a solve from any thread.
class WakeSignal {
 public:
  static std::expected<WakeSignal, std::string> create();
  WakeSignal(WakeSignal&& other) noexcept;
  WakeSignal& operator=(WakeSignal&&) = delete;
  ~WakeSignal();
  void notify() const;
  void drain() const;
  // Until notified or the timeout has passed.
  void wait(std::chrono::milliseconds timeout) const;
  int fd() const { return fd_; }

 private:
  explicit WakeSignal(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace tessaryn::cp_sat::engine
