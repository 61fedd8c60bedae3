#pragma once

#include <optional>
#include <string>
#include <vector>

#include "application/src/service/school_service.hpp"
#include "roster/src/repairs/roster_repair.hpp"
#include "roster/src/results/roster_solution.hpp"

// The replies that carry rosters, as compact JSON. Figures that are not finite are written as
// null; nothing else can fail.
namespace tessaryn::app::payloads {

std::string roster_solution(const roster::RosterSolution& solution);
// The answer of run_optimizer: the roster's members, then "solverFailure" with the engine's
// failure when the engine failed during the run.
std::string optimizer_run_answer(const application::OptimizerRunResult& result);
// The roster, or null when there is none.
std::string optional_roster_solution(const std::optional<roster::RosterSolution>& solution);
// One array of repairs per alternative, in the order found.
std::string repair_lists(const std::vector<std::vector<roster::RosterRepair>>& lists);

}  // namespace tessaryn::app::payloads
