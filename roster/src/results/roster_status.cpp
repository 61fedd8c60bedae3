/*
 * Converts a run's status to its stored name and back through one shared table indexed by
 * enumerator position.
 */
#include "roster/src/results/roster_status.hpp"

namespace tessaryn::roster {

const json::UnitEnum<RosterStatus>& roster_status_names() {
  static const auto table = json::UnitEnum<RosterStatus>::indexed(kRosterStatusNames);
  return table;
}

void write_json_value(json::Writer& writer, RosterStatus status) {
  roster_status_names().write(writer, status);
}

}  // namespace tessaryn::roster
