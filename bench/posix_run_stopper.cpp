/*
 * Turns signals and a deadline into a cancelled token without a signal handler: the signals are
 * blocked and one thread waits for them, so cancel() runs as ordinary code. That thread ends at
 * the first stop signal, at the stop time, or when the destructor sends it SIGUSR1. The signals
 * stay blocked afterwards.
 */
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "bench/run_stopper.hpp"

namespace tessaryn::bench {
namespace {

// The signals the stopper's thread waits for: the two that stop the run, and the one its owner
// sends to end it.
constexpr int kEndSignal = SIGUSR1;

sigset_t waited_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int number : {SIGINT, SIGTERM, kEndSignal}) sigaddset(&signals, number);
  return signals;
}

}  // namespace

RunStopper::RunStopper(std::shared_ptr<optimizer::CancelToken> token,
                       std::optional<std::chrono::steady_clock::time_point> stop_at)
    : token_(std::move(token)) {
  const sigset_t signals = waited_signals();
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Started after the mask is set, so that it inherits the blocked signals that sigwait needs.
  thread_ = std::thread([this, stop_at] { wait_for_stop(stop_at); });
}

RunStopper::~RunStopper() {
  ::pthread_kill(thread_.native_handle(), kEndSignal);
  thread_.join();
}

void RunStopper::wait_for_stop(std::optional<std::chrono::steady_clock::time_point> stop_at) {
  const sigset_t signals = waited_signals();
  for (;;) {
    int number = 0;
    if (stop_at) {
      // Worked out anew each round, so an interrupted wait does not move the deadline. A time
      // already past becomes zero.
      const auto left = std::max(*stop_at - std::chrono::steady_clock::now(),
                                 std::chrono::steady_clock::duration::zero());
      // tv_nsec must stay below one second, so 2.5 s is split into 2 and 500,000,000.
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
      const timespec timeout{
          .tv_sec = static_cast<time_t>(seconds.count()),
          .tv_nsec = static_cast<long>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
      number = ::sigtimedwait(&signals, nullptr, &timeout);
      if (number < 0 && errno == EAGAIN) {
        token_->cancel();
        return;
      }
    } else if (::sigwait(&signals, &number) != 0) {
      number = -1;
    }
    if (number == kEndSignal) return;
    if (number == SIGINT || number == SIGTERM) {
      // Stored before the cancel, so whoever sees the run stop can already read the signal.
      signal_.store(number);
      token_->cancel();
      return;
    }
  }
}

}  // namespace tessaryn::bench
