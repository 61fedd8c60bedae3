#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"

namespace tessaryn::optimizer {

// Stops one solve: calls CpSatSession::stop on the session it shares.
using StopHandle = std::function<void()>;

StopHandle stop_handle_for(cp_sat::CpSatSession session);

class CancelToken;

// Unregisters the handle when dropped, unless the token was already cancelled at registration.
class StopRegistration {
 public:
  StopRegistration(std::shared_ptr<CancelToken> token, bool armed)
      : token_(std::move(token)), armed_(armed) {}
  StopRegistration(StopRegistration&& other) noexcept
      : token_(std::move(other.token_)), armed_(std::exchange(other.armed_, false)) {}
  StopRegistration& operator=(StopRegistration&&) = delete;
  StopRegistration(const StopRegistration&) = delete;
  ~StopRegistration();

  bool armed() const { return armed_; }

 private:
  std::shared_ptr<CancelToken> token_;
  bool armed_;
};

// Carries a stop request from the thread that asks for it to the run: a flag polled between
// phases and the stop handle of the solve running now. Once cancelled, for good.
class CancelToken : public std::enable_shared_from_this<CancelToken> {
 public:
  static std::shared_ptr<CancelToken> create();

  bool is_cancelled() const { return cancelled_.load(); }
  // Sets the flag and calls the registered handle, outside the lock.
  void cancel() EXCLUDES(mutex_);
  // Stores the handle, replacing (without calling) an earlier one; on a cancelled token calls
  // it at once and returns a disarmed registration.
  StopRegistration register_stop(StopHandle handle) EXCLUDES(mutex_);

 private:
  CancelToken() = default;
  friend class StopRegistration;
  void unregister_stop() EXCLUDES(mutex_);

  concurrency::Mutex mutex_;
  StopHandle stop_ GUARDED_BY(mutex_);
  // Set under the lock, so that a handle registered after the cancel is called at once; read
  // without it between the steps of a run.
  std::atomic<bool> cancelled_{false};
};

}  // namespace tessaryn::optimizer
