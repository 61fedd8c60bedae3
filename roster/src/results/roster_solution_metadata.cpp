/*
 * Defines the JSON fields of a run's status and figures, as one shared table that the roster's own
 * table nests under "metadata".
 */
#include "roster/src/results/roster_solution_metadata.hpp"

#include "json/src/value_readers.hpp"

namespace tessaryn::roster {

const json::RecordTable<RosterSolutionMetadata>& RosterSolutionMetadata::table() {
  using json::defaulted;
  using json::read_f64;
  using json::required;
  using M = RosterSolutionMetadata;
  // The ideal and worst objectives read as 0.0 when missing, so a 0.0 there may mean that no
  // figure was stored.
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
