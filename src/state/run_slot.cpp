/*
 * The token's pointer identifies the run that holds a slot. `RunSlotClaim` makes a fresh token,
 * places it and gives it back in its destructor.
 */
#include "src/state/run_slot.hpp"

namespace tessaryn::app {

bool RunSlot::claim(std::shared_ptr<optimizer::CancelToken> token,
                    std::shared_ptr<RunAudience> audience) {
  concurrency::MutexLock lock(mutex_);
  if (token_ != nullptr) return false;
  token_ = std::move(token);
  audience_ = std::move(audience);
  return true;
}

void RunSlot::release(const std::shared_ptr<optimizer::CancelToken>& token) {
  concurrency::MutexLock lock(mutex_);
  // A release with another run's token changes nothing, so it cannot empty a slot that a newer run
  // holds.
  if (token_ != token) return;
  token_.reset();
  audience_.reset();
}

std::shared_ptr<RunAudience> RunSlot::audience() {
  concurrency::MutexLock lock(mutex_);
  return audience_;
}

void RunSlot::cancel() {
  concurrency::MutexLock lock(mutex_);
  if (token_ != nullptr) token_->cancel();
}

std::shared_ptr<RunSlotClaim> RunSlotClaim::claim(std::shared_ptr<RunSlot> slot,
                                                  std::shared_ptr<RunAudience> audience) {
  std::shared_ptr<optimizer::CancelToken> token = optimizer::CancelToken::create();
  // On refusal no `RunSlotClaim` is built, so no destructor runs a release.
  if (!slot->claim(token, std::move(audience))) return nullptr;
  return std::make_shared<RunSlotClaim>(std::move(slot), std::move(token));
}

}  // namespace tessaryn::app
