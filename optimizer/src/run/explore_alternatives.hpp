#pragma once

#include <expected>
#include <span>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/run/optimizer_run_error.hpp"
#include "optimizer/src/run/time_plan.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "roster/src/repairs/roster_repair.hpp"

namespace tessaryn::optimizer {

// Up to one genuinely different repair list per round of `rounds`: from the second round on,
// no earlier round's broken rules may all break again. Each round's limit is its row's share
// of `budget_seconds` (time_plan.hpp); a round without a solution, without repairs, or with a
// broken set already found ends the exploration.
std::expected<std::vector<std::vector<roster::RosterRepair>>, OptimizerRunError>
explore_alternatives(const OptimizerInput& input, std::span<const ExplorationRoundRow> rounds,
                     double budget_seconds, CancelToken& token);

}  // namespace tessaryn::optimizer
