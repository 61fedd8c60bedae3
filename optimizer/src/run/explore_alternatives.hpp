#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/run/optimizer_run_error.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "roster/src/repairs/roster_repair.hpp"

namespace tessaryn::optimizer {

// Up to last_round + 1 genuinely different repair lists: from the second round on, no earlier
// round's broken rules may all break again. Each round is limited to `seconds_per_round`
// (clamped to 0.1 s to one day); a round without a solution, without repairs, or with a broken
// set already found ends the exploration.
std::expected<std::vector<std::vector<roster::RosterRepair>>, OptimizerRunError>
explore_alternatives(const OptimizerInput& input, std::uint32_t last_round,
                     double seconds_per_round, CancelToken& token);

}  // namespace tessaryn::optimizer
