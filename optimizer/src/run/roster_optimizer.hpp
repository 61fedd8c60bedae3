#pragma once

#include <expected>
#include <memory>
#include <optional>

#include "optimizer/src/elastic/optimizer_events.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/run/optimizer_run_error.hpp"
#include "optimizer/src/run/time_plan.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::optimizer {

// Computes a school's roster. The application holds one, shared, for every run.
class RosterOptimizer {
 public:
  virtual ~RosterOptimizer() = default;

  // Blocks for the whole run, which ends by `deadline` on the steady clock (none: no budget);
  // `previous` seeds the hints; the sinks are called from the run's and the solver's threads,
  // one call at a time.
  virtual std::expected<roster::RosterSolution, OptimizerRunError> run_until(
      const OptimizerInput& input, std::optional<RunInstant> deadline,
      std::shared_ptr<CancelToken> token, const roster::RosterSolution* previous,
      ProgressSink progress_sink, ActivitySink activity_sink) const = 0;

  // The same with a budget of `seconds` from the call (none: no budget). The program's runs
  // give the instant their answer is due; the tests and the benchmarks give seconds.
  std::expected<roster::RosterSolution, OptimizerRunError> run(
      const OptimizerInput& input, std::optional<double> seconds,
      std::shared_ptr<CancelToken> token, const roster::RosterSolution* previous,
      ProgressSink progress_sink, ActivitySink activity_sink) const {
    return run_until(input, deadline_in(seconds), std::move(token), previous,
                     std::move(progress_sink), std::move(activity_sink));
  }
};

// The optimizer on the CP-SAT solver bridge; stateless, so runs may share it.
class CpSatOptimizer final : public RosterOptimizer {
 public:
  std::expected<roster::RosterSolution, OptimizerRunError> run_until(
      const OptimizerInput& input, std::optional<RunInstant> deadline,
      std::shared_ptr<CancelToken> token, const roster::RosterSolution* previous,
      ProgressSink progress_sink, ActivitySink activity_sink) const override;
};

}  // namespace tessaryn::optimizer
