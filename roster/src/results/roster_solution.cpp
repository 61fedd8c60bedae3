/*
 * Reads and writes a whole roster as JSON through one field table, which nests the tables of the
 * metadata, sessions and repairs. A failure in either direction is returned as a result, not
 * thrown.
 */
#include "roster/src/results/roster_solution.hpp"

#include "json/src/document.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/value_writers.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::roster {

const json::RecordTable<RosterSolution>& RosterSolution::table() {
  using json::defaulted;
  using json::list_of;
  using json::optional;
  using json::required;
  using R = RosterSolution;
  // Metadata and assignments must be present, while a missing repairs, elective, on-call or
  // complementary list reads as empty. A missing version stays absent, so it can be told apart
  // from version 0.
  static const json::RecordTable<R> table(
      "RosterSolution",
      {
          required("metadata", &R::metadata, RosterSolutionMetadata::table()),
          optional("version", &R::version, json::read_u64),
          required("assignments", &R::assignments, list_of(RosteredAssignment::table())),
          defaulted("repairs", &R::repairs, list_of(RosterRepair::table()), {}),
          defaulted("electiveSessions", &R::elective_sessions,
                    list_of(RosteredElectiveSession::table()), {}),
          defaulted("onCallSessions", &R::on_call_sessions, list_of(RosteredOnCallSession::table()),
                    {}),
          defaulted("complementarySessions", &R::complementary_sessions,
                    list_of(RosteredComplementarySession::table()), {}),
      });
  return table;
}

json::Result<std::string> RosterSolution::write_json_pretty(const RosterSolution& solution) {
  json::Writer writer = json::Writer::pretty();
  table().write(writer, solution);
  // Finishing consumes the writer, so nothing may be written to it afterwards.
  return std::move(writer).finish();
}

json::Result<RosterSolution> RosterSolution::read_json(std::string_view text) {
  return json::read_text(text, table());
}

}  // namespace tessaryn::roster
