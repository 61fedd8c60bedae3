#pragma once

#include "json/src/error.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"
#include "roster/src/results/roster_status.hpp"

namespace tessaryn::roster {

// How a run ended and the solver's figures for it. Stored figures are finite: the stored
// writers refuse any other.
struct RosterSolutionMetadata {
  RosterStatus status = RosterStatus::Unknown;
  double objective_value = 0.0;
  double best_objective_bound = 0.0;
  double elapsed_secs = 0.0;
  double ideal_objective = 0.0;
  double worst_objective = 0.0;

  static const json::RecordTable<RosterSolutionMetadata>& table();

  friend bool operator==(const RosterSolutionMetadata&, const RosterSolutionMetadata&) = default;
};

inline void write_json_value(json::Writer& writer, const RosterSolutionMetadata& metadata) {
  RosterSolutionMetadata::table().write(writer, metadata);
}

}  // namespace tessaryn::roster
