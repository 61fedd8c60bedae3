#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "optimizer/src/solve/cancel_token.hpp"

namespace tessaryn::bench {

// Stops a run through its token on SIGINT or SIGTERM, or at a stop time, so that the run ends
// as a stop ends it (its solver child ended and reaped, its best roster kept). Made before any
// other thread of the process starts: the threads started after it inherit the two signals
// blocked, and only its own thread takes them.
class RunStopper {
 public:
  RunStopper(std::shared_ptr<optimizer::CancelToken> token,
             std::optional<std::chrono::steady_clock::time_point> stop_at);
  RunStopper(const RunStopper&) = delete;
  RunStopper& operator=(const RunStopper&) = delete;
  // Ends its thread; a signal that comes later is taken by no one and does nothing.
  ~RunStopper();

  // The signal that stopped the run; 0 when none did.
  int signal() const { return signal_.load(); }

 private:
  void wait_for_stop(std::optional<std::chrono::steady_clock::time_point> stop_at);

  std::shared_ptr<optimizer::CancelToken> token_;
  std::atomic<int> signal_{0};
  std::thread thread_;
};

}  // namespace tessaryn::bench
