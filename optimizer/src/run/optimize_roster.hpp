#pragma once

#include <expected>
#include <optional>

#include "optimizer/src/elastic/optimizer_events.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/run/optimizer_run_error.hpp"
#include "optimizer/src/run/run_engine.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::optimizer {

// One optimizer run: the phases of the time plan (kTimePlan), each solve given its phase's
// end as its deadline, none past the run's `deadline` on the engine's clock (none: no budget).
std::expected<roster::RosterSolution, OptimizerRunError> optimize_roster(
    RunEngine& engine, const OptimizerInput& input, std::optional<RunInstant> deadline,
    CancelToken& token, const roster::RosterSolution* previous, const ProgressSink& progress_sink,
    const ActivitySink& activity_sink);

}  // namespace tessaryn::optimizer
