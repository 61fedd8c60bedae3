#pragma once

#include <memory>

#include "concurrency/src/thread_safety.hpp"
#include "optimizer/src/solve/cancel_token.hpp"

namespace tessaryn::app {

// The cancel token of the one run of its kind in progress, where stop_optimizer finds it.
class RunSlot {
 public:
  // Places `token`; false, changing nothing, while another run's token is there.
  bool claim(std::shared_ptr<optimizer::CancelToken> token);
  // Empties the slot only if it still holds `token`.
  void release(const std::shared_ptr<optimizer::CancelToken>& token);
  // Cancels the token held, if any, with the slot locked; the slot keeps it.
  void cancel();

 private:
  concurrency::Mutex mutex_;
  std::shared_ptr<optimizer::CancelToken> token_ GUARDED_BY(mutex_);
};

// A run's hold on its slot with a fresh cancel token, released when the run ends however it
// ends.
class RunSlotClaim {
 public:
  // Null while another run holds the slot.
  static std::shared_ptr<RunSlotClaim> claim(std::shared_ptr<RunSlot> slot);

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
