#pragma once

#include <cmath>

#include "roster/src/results/roster_solution_metadata.hpp"
#include "roster/src/results/roster_status.hpp"

namespace tessaryn::roster::testing {

// The metadata of a run from the figures a solver reported, made finite: a bound with no
// finite value takes the objective value; any other non-finite figure takes 0.0.
inline RosterSolutionMetadata metadata_of_run(RosterStatus status, double objective_value,
                                              double best_objective_bound, double elapsed_secs,
                                              double ideal_objective, double worst_objective) {
  const auto finite_or = [](double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
  };
  const double objective = finite_or(objective_value, 0.0);
  return RosterSolutionMetadata{
      .status = status,
      .objective_value = objective,
      .best_objective_bound = finite_or(best_objective_bound, objective),
      .elapsed_secs = finite_or(elapsed_secs, 0.0),
      .ideal_objective = finite_or(ideal_objective, 0.0),
      .worst_objective = finite_or(worst_objective, 0.0),
  };
}

}  // namespace tessaryn::roster::testing
