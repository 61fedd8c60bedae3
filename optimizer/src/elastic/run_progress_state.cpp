#include "optimizer/src/elastic/run_progress_state.hpp"

namespace tessaryn::optimizer {

void apply_proof_test(RunProgressState& state, double bound, std::int64_t threshold,
                      double elapsed) {
  const auto send = [&](Proof proof) {
    state.proof_state = proof;
    if (state.activity_sink) state.activity_sink(ProofFound{elapsed, proof});
  };
  if (bound > static_cast<double>(threshold) + 0.5) {
    if (state.proof_state != Proof::SessionMustDrop) send(Proof::SessionMustDrop);
  } else if (bound > 0.5 && !state.proof_state) {
    send(Proof::RuleMustBend);
  }
}

}  // namespace tessaryn::optimizer
