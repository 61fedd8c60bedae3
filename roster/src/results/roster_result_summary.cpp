/*
 * Condenses a stored optimizer result into a one-line record and converts that record to and from
 * JSON. The solver's figures are copied from the roster's metadata, while the placed and required
 * session counts are worked out here in 64 bits and then capped to 32. Both directions of the JSON
 * conversion share one field table, but writing must check the timestamp first.
 */
#include "roster/src/results/roster_result_summary.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/document.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::roster {
namespace {

using Summary = RosterResultSummary;

// The test comes before the cast because a negative count would wrap: -3 would become
// 18446744073709551613 and swamp the sum.
std::uint64_t counted_slots(std::int32_t weekly_slots) {
  return weekly_slots < 1 ? 0 : static_cast<std::uint64_t>(weekly_slots);
}

// Caps instead of truncating: 4294967296 gives 4294967295, where a bare cast would give 0.
std::uint32_t saturated_u32(std::uint64_t count) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// Requirements of 5, 0 and -2 slots plus an elective block of 3 give 8.
std::uint32_t required_session_count(const domain::School& school) {
  std::uint64_t total = 0;
  for (const domain::ClassGroup* class_group : school.class_groups()) {
    for (const auto& requirement : class_group->weekly_subject_requirements) {
      total += counted_slots(requirement.weekly_slots_required);
    }
  }
  // A block counts once, however many class groups take part, which matches how placed elective
  // sessions are counted.
  for (const domain::ElectiveBlock* block : school.elective_blocks()) {
    total += counted_slots(block->weekly_slots_required);
  }
  return saturated_u32(total);
}

// An elective session counts as one whatever number of subject lessons it holds, and on-call and
// complementary sessions are left out: 120 assignments and 10 elective sessions give 130.
RosterResultSummary RosterResultSummary::of_stored_result(
    const RosterSolution& solution, domain::SchoolVersion version, const domain::School& school,
    std::optional<domain::Timestamp> solved_at) {
  const RosterSolutionMetadata& figures = solution.metadata;
  return RosterResultSummary{
      .version = version,
      .status = figures.status,
      .objective_value = figures.objective_value,
      .best_objective_bound = figures.best_objective_bound,
      .ideal_objective = figures.ideal_objective,
      .worst_objective = figures.worst_objective,
      .elapsed_secs = figures.elapsed_secs,
      .solved_at = solved_at,
      .sessions_placed =
          saturated_u32(static_cast<std::uint64_t>(solution.assignments.size()) +
                        static_cast<std::uint64_t>(solution.elective_sessions.size())),
      .sessions_total = required_session_count(school),
  };
}

const json::RecordTable<RosterResultSummary>& RosterResultSummary::table() {
  using json::defaulted;
  using json::read_f64;
  using json::required;
  // The defaulted fields let a line without them still be read, with zeros in their place.
  static const json::RecordTable<Summary> table(
      "RosterResultSummary",
      {
          required("version", &Summary::version, json::read_u64),
          required("status", &Summary::status, roster_status_names()),
          required("objectiveValue", &Summary::objective_value, read_f64),
          required("bestObjectiveBound", &Summary::best_objective_bound, read_f64),
          defaulted("idealObjective", &Summary::ideal_objective, read_f64, 0.0),
          defaulted("worstObjective", &Summary::worst_objective, read_f64, 0.0),
          required("elapsedSecs", &Summary::elapsed_secs, read_f64),
          // Written only after `write_json` has checked that the instant has a text form.
          json::optional("solvedAt", &Summary::solved_at, domain::read_rfc3339_timestamp,
                         domain::write_checked_rfc3339),
          defaulted("sessionsPlaced", &Summary::sessions_placed, json::read_u32, 0u),
          defaulted("sessionsTotal", &Summary::sessions_total, json::read_u32, 0u),
      });
  return table;
}

json::Result<std::string> RosterResultSummary::write_json(const RosterResultSummary& summary) {
  if (summary.solved_at) {
    // This has to run before the table writes, since the field's writer relies on the check; other
    // code writing through the table must do the same.
    if (auto writable = domain::check_rfc3339_writable(*summary.solved_at); !writable) {
      return std::unexpected(std::move(writable.error()));
    }
  }
  json::Writer writer = json::Writer::compact();
  table().write(writer, summary);
  // A non-finite figure surfaces here, as the error of the finished text.
  return std::move(writer).finish();
}

json::Result<RosterResultSummary> RosterResultSummary::read_json(std::string_view line) {
  return json::read_text(line, table());
}

}  // namespace tessaryn::roster
