#include "optimizer/src/run/roster_optimizer.hpp"

#include "optimizer/src/run/optimize_roster.hpp"

namespace tessaryn::optimizer {

std::expected<roster::RosterSolution, OptimizerRunError> CpSatOptimizer::run(
    const OptimizerInput& input, std::optional<double> time_limit,
    std::shared_ptr<CancelToken> token, const roster::RosterSolution* previous,
    ProgressSink progress_sink, ActivitySink activity_sink) const {
  SolverRunEngine engine;
  if (!token) token = CancelToken::create();
  return optimize_roster(engine, input, time_limit, *token, previous, progress_sink, activity_sink);
}

}  // namespace tessaryn::optimizer
