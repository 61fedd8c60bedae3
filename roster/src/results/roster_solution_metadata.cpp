#include "roster/src/results/roster_solution_metadata.hpp"

#include <cmath>

#include "json/src/value_readers.hpp"

namespace tessaryn::roster {
namespace {

double finite_or(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

RosterSolutionMetadata RosterSolutionMetadata::of_run(RosterStatus status, double objective_value,
                                                      double best_objective_bound,
                                                      double elapsed_secs, double ideal_objective,
                                                      double worst_objective) {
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

const json::RecordTable<RosterSolutionMetadata>& RosterSolutionMetadata::table() {
  using json::defaulted;
  using json::read_f64;
  using json::required;
  using M = RosterSolutionMetadata;
  static const json::RecordTable<M> table(
      "RosterSolutionMetadata",
      {
          required("status", &M::status, roster_status_names()),
          required("objectiveValue", &M::objective_value, read_f64),
          required("bestObjectiveBound", &M::best_objective_bound, read_f64),
          required("elapsedSecs", &M::elapsed_secs, read_f64),
          defaulted("idealObjective", &M::ideal_objective, read_f64, 0.0),
          defaulted("worstObjective", &M::worst_objective, read_f64, 0.0),
      });
  return table;
}

}  // namespace tessaryn::roster
