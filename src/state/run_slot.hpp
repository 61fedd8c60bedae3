#pragma once

#include <memory>

#include "concurrency/src/thread_safety.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "src/state/run_audience.hpp"

namespace tessaryn::app {

// The cancel token of the one run of its kind in progress, where stop_optimizer finds it, and
// the pages that follow that run (an optimizer run has them, an exploration does not).
class RunSlot {
 public:
  // Places `token` and `audience`; false, changing nothing, while another run's token is there.
  bool claim(std::shared_ptr<optimizer::CancelToken> token,
             std::shared_ptr<RunAudience> audience = nullptr);
  // Empties the slot only if it still holds `token`.
  void release(const std::shared_ptr<optimizer::CancelToken>& token);
  // Cancels the token held, if any, with the slot locked; the slot keeps it.
  void cancel();
  // The audience of the run in progress; null when no run (or one without an audience) holds
  // the slot.
  std::shared_ptr<RunAudience> audience();

 private:
  concurrency::Mutex mutex_;
  std::shared_ptr<optimizer::CancelToken> token_ GUARDED_BY(mutex_);
  std::shared_ptr<RunAudience> audience_ GUARDED_BY(mutex_);
};

// A run's hold on its slot with a fresh cancel token, released when the run ends however it
// ends.
class RunSlotClaim {
 public:
  // Null while another run holds the slot.
  static std::shared_ptr<RunSlotClaim> claim(std::shared_ptr<RunSlot> slot,
                                             std::shared_ptr<RunAudience> audience = nullptr);

  RunSlotClaim(std::shared_ptr<RunSlot> slot, std::shared_ptr<optimizer::CancelToken> token)
      : slot_(std::move(slot)), token_(std::move(token)) {}
  RunSlotClaim(const RunSlotClaim&) = delete;
  RunSlotClaim& operator=(const RunSlotClaim&) = delete;
  ~RunSlotClaim() { slot_->release(token_); }

  const std::shared_ptr<optimizer::CancelToken>& token() const { return token_; }

 private:
  std::shared_ptr<RunSlot> slot_;
  std::shared_ptr<optimizer::CancelToken> token_;
};

}  // namespace tessaryn::app
