/*
 * Runs one optimization by handing optimize_roster an engine that lives for this call only.
 */
#include "optimizer/src/run/roster_optimizer.hpp"

#include "optimizer/src/run/optimize_roster.hpp"

namespace tessaryn::optimizer {

std::expected<roster::RosterSolution, OptimizerRunError> CpSatOptimizer::run_until(
    const OptimizerInput& input, std::optional<RunInstant> deadline,
    std::shared_ptr<CancelToken> token, const roster::RosterSolution* previous,
    ProgressSink progress_sink, ActivitySink activity_sink) const {
  SolverRunEngine engine;
  // optimize_roster takes the token by reference, so a null one is replaced by a token that no
  // outside caller holds.
  if (!token) token = CancelToken::create();
  return optimize_roster(engine, input, deadline, *token, previous, progress_sink, activity_sink);
}

}  // namespace tessaryn::optimizer
