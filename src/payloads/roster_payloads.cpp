/*
 * Writes rosters and repairs as JSON text. Rosters go through the one table of RosterSolution, so
 * a plain reply and a run's answer share the same members.
 */
#include "src/payloads/roster_payloads.hpp"

#include "json/src/writer.hpp"
#include "src/payloads/ipc_text.hpp"

namespace tessaryn::app::payloads {
std::string roster_solution(const roster::RosterSolution& solution) {
  json::Writer writer = json::Writer::ipc();
  roster::RosterSolution::table().write(writer, solution);
  return ipc_text(std::move(writer));
}

std::string optimizer_run_answer(const application::OptimizerRunResult& result) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object();
  // write_members leaves out the braces, so the failure can join the roster's members in the same
  // object. Without a failure the key is absent, not null.
  roster::RosterSolution::table().write_members(writer, result.roster);
  if (result.solver_failure) writer.key("solverFailure").string(*result.solver_failure);
  writer.end_object();
  return ipc_text(std::move(writer));
}

std::string optional_roster_solution(const std::optional<roster::RosterSolution>& solution) {
  // The JSON literal null, not an empty text.
  return solution ? roster_solution(*solution) : "null";
}

std::string repair_lists(const std::vector<std::vector<roster::RosterRepair>>& lists) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_array();
  // An alternative without repairs still gives its own [], so positions match the input.
  for (const auto& list : lists) {
    writer.begin_array();
    for (const roster::RosterRepair& repair : list)
      roster::RosterRepair::write_json(writer, repair);
    writer.end_array();
  }
  writer.end_array();
  return ipc_text(std::move(writer));
}

}  // namespace tessaryn::app::payloads
