/*
 * Changes and reads the progress state that the solves of a run share. The member functions take
 * the mutex themselves, while `apply_proof_test` expects its caller to hold it already.
 */
#include "optimizer/src/elastic/run_progress_state.hpp"

namespace tessaryn::optimizer {

void RunProgressState::begin_solve() {
  concurrency::MutexLock lock(mutex);
  last_snapshot_time = -std::numeric_limits<double>::infinity();
}

bool RunProgressState::proof_sent() {
  concurrency::MutexLock lock(mutex);
  return proof_state.has_value();
}

void RunProgressState::prove(double bound, std::int64_t threshold, double elapsed) {
  concurrency::MutexLock lock(mutex);
  apply_proof_test(*this, bound, threshold, elapsed);
}

void RunProgressState::send(const OptimizerActivityEvent& event) {
  concurrency::MutexLock lock(mutex);
  if (activity_sink) activity_sink(event);
}

void apply_proof_test(RunProgressState& state, double bound, std::int64_t threshold,
                      double elapsed) {
  const auto send = [&](Proof proof) {
    state.mutex.assert_held();
    state.proof_state = proof;
    if (state.activity_sink) state.activity_sink(ProofFound{elapsed, proof});
  };
  // With a threshold of 10, a bound of 10.6 proves that a session must drop, even after the weaker
  // proof was sent. A bound of 0.7 sends the weaker proof only if none was sent before, and 0.4
  // sends nothing.
  if (bound > static_cast<double>(threshold) + 0.5) {
    if (state.proof_state != Proof::SessionMustDrop) send(Proof::SessionMustDrop);
  } else if (bound > 0.5 && !state.proof_state) {
    send(Proof::RuleMustBend);
  }
}

}  // namespace tessaryn::optimizer
