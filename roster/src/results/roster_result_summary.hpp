#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/src/school/school.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/error.hpp"
#include "json/src/record_table.hpp"
#include "roster/src/results/roster_solution.hpp"
#include "roster/src/results/roster_status.hpp"

namespace tessaryn::roster {

// One line of a school's run log: a stored optimizer result in brief.
struct RosterResultSummary {
  // The version the roster was saved under: the key of its saved roster version.
  domain::SchoolVersion version = 0;
  RosterStatus status = RosterStatus::Unknown;
  double objective_value = 0.0;
  double best_objective_bound = 0.0;
  double ideal_objective = 0.0;
  double worst_objective = 0.0;
  double elapsed_secs = 0.0;
  // When the result was stored, in UTC.
  std::optional<domain::Timestamp> solved_at;
  // Class-group lessons plus elective-block sessions the roster placed.
  std::uint32_t sessions_placed = 0;
  // The lessons and elective sessions the school required, in the same unit.
  std::uint32_t sessions_total = 0;

  // The summary of `solution` saved under `version` for `school` as it stood at that version:
  // the figures copied from the metadata, the placed sessions counted (at most the 32-bit
  // range).
  static RosterResultSummary of_stored_result(const RosterSolution& solution,
                                              domain::SchoolVersion version,
                                              const domain::School& school,
                                              std::optional<domain::Timestamp> solved_at);

  static const json::RecordTable<RosterResultSummary>& table();

  // The compact line, without a line feed. Fails for a "solvedAt" outside the RFC 3339 range
  // and for a non-finite figure.
  static json::Result<std::string> write_json(const RosterResultSummary& summary);
  // One line of the log; only white space may follow the record.
  static json::Result<RosterResultSummary> read_json(std::string_view line);

  friend bool operator==(const RosterResultSummary&, const RosterResultSummary&) = default;
};

// Over every class group's subject requirements and every elective block, the weekly slots
// required, a value below 1 adding nothing; a sum above the 32-bit range counts as its largest
// value.
std::uint32_t required_session_count(const domain::School& school);

}  // namespace tessaryn::roster
