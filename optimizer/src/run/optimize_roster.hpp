#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "optimizer/src/elastic/optimizer_events.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_vars.hpp"
#include "optimizer/src/run/optimizer_run_error.hpp"
#include "optimizer/src/run/run_engine.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::optimizer {

// The literals that keep the teacher busy in an avoided slot, or none.
std::optional<std::vector<Literal>> avoidance_literals(const TimetableVars& vars,
                                                       const InputSlotAvoidance& avoidance);
// One list per Soft or Strong avoidance that has an entry, in avoidance order.
std::vector<std::vector<Literal>> avoidance_literal_lists(const OptimizerInput& input,
                                                          const TimetableVars& vars);

// Weekly lessons of every requirement and elective block, negative counts as 0, saturating.
std::int32_t total_sessions(const OptimizerInput& input);

// The objective value rounded half away from zero, saturated to 64 bits; NaN gives 0.
std::int64_t rounded_penalty(double objective_value);

// One optimizer run: the phases of the time plan (kTimePlan), each solve given its phase's
// end as its deadline, none past the run's `deadline` on the engine's clock (none: no budget).
std::expected<roster::RosterSolution, OptimizerRunError> optimize_roster(
    RunEngine& engine, const OptimizerInput& input, std::optional<RunInstant> deadline,
    CancelToken& token, const roster::RosterSolution* previous, const ProgressSink& progress_sink,
    const ActivitySink& activity_sink);

}  // namespace tessaryn::optimizer
