#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/src/values/school_version.hpp"
#include "json/src/error.hpp"
#include "json/src/record_table.hpp"
#include "roster/src/repairs/roster_repair.hpp"
#include "roster/src/results/roster_solution_metadata.hpp"
#include "roster/src/results/rostered_sessions.hpp"

namespace tessaryn::roster {

// One weekly timetable of one school: an optimizer result, or a saved roster edited by hand.
// Lists keep the order they were built in; writing and reading keep it.
struct RosterSolution {
  RosterSolutionMetadata metadata;
  // The school version the roster was made for; set when it is stored after a run.
  std::optional<domain::SchoolVersion> version;
  std::vector<RosteredAssignment> assignments;
  std::vector<RosterRepair> repairs;
  std::vector<RosteredElectiveSession> elective_sessions;
  std::vector<RosteredOnCallSession> on_call_sessions;
  std::vector<RosteredComplementarySession> complementary_sessions;

  static const json::RecordTable<RosterSolution>& table();

  // The roster-file text: pretty, every member written (absent ones as null), no line feed
  // after the last "}". Refuses a roster holding a non-finite figure, which has no JSON form.
  static json::Result<std::string> write_json_pretty(const RosterSolution& solution);
  // A whole roster file; only white space may follow the record.
  static json::Result<RosterSolution> read_json(std::string_view text);

  friend bool operator==(const RosterSolution&, const RosterSolution&) = default;
};

}  // namespace tessaryn::roster
