/*
 * Lets one thread stop a solve running in another through a handle kept under a mutex. Handles are
 * taken out under the lock but called or destroyed after it is released, so their code does not
 * run while the mutex is held.
 */
#include "optimizer/src/solve/cancel_token.hpp"

namespace tessaryn::optimizer {

StopHandle stop_handle_for(cp_sat::CpSatSession session) {
  return [session = std::move(session)] { session.stop(); };
}

StopRegistration::~StopRegistration() {
  if (armed_ && token_) token_->unregister_stop();
}

std::shared_ptr<CancelToken> CancelToken::create() {
  // make_shared cannot reach the private constructor; shared ownership is required because
  // register_stop calls shared_from_this.
  return std::shared_ptr<CancelToken>(new CancelToken());
}

void CancelToken::cancel() {
  StopHandle taken;
  {
    concurrency::MutexLock lock(mutex_);
    cancelled_.store(true);
    // Emptying the slot means that a second cancel finds nothing to call.
    taken = std::exchange(stop_, nullptr);
  }
  if (taken) taken();
}

StopRegistration CancelToken::register_stop(StopHandle handle) {
  StopHandle replaced;
  {
    concurrency::MutexLock lock(mutex_);
    if (cancelled_.load()) {
      lock.unlock();
      if (handle) handle();
      return StopRegistration(shared_from_this(), false);
    }
    replaced = std::exchange(stop_, std::move(handle));
  }
  return StopRegistration(shared_from_this(), true);
}

void CancelToken::unregister_stop() {
  // Declared before the lock, so it is destroyed after the unlock.
  StopHandle dropped;
  concurrency::MutexLock lock(mutex_);
  dropped = std::exchange(stop_, nullptr);
}

}  // namespace tessaryn::optimizer
