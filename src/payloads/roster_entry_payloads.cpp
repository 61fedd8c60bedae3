/*
 * Writes the list of stored roster results and the outcome of a hand edit as JSON. The listing
 * combines each result's summary with its edit count and last edit time. Its instants can fail to
 * format, so it returns an expected value, while the edit outcome returns plain text.
 */
#include "src/payloads/roster_entry_payloads.hpp"

#include "json/src/writer.hpp"
#include "roster/src/results/roster_status.hpp"
#include "src/payloads/ipc_text.hpp"
#include "src/payloads/roster_payloads.hpp"
#include "src/payloads/validation_payloads.hpp"

namespace tessaryn::app::payloads {
namespace {

// An instant as RFC 3339 text, or null.
std::expected<void, std::string> put_instant(json::Writer& w, std::string_view key,
                                             const std::optional<domain::Timestamp>& at) {
  // The key goes out before the instant is formatted, so after a failure the writer holds a key
  // without a value. The caller must then drop the writer, not finish it.
  w.key(key);
  if (!at) {
    w.null();
    return {};
  }
  auto text = domain::format_rfc3339(*at);
  if (!text) return std::unexpected(std::move(text.error()));
  w.string(*text);
  return {};
}

}  // namespace

std::expected<std::string, std::string> roster_result_entries(
    std::span<const application::RosterResultEntry> entries) {
  json::Writer w = json::Writer::ipc();
  w.begin_array();
  for (const application::RosterResultEntry& entry : entries) {
    const roster::RosterResultSummary& s = entry.summary;
    w.begin_object();
    w.key("version").unsigned_integer(s.version);
    w.key("status");
    // The name table writes the status as the value of the key just written.
    roster::roster_status_names().write(w, s.status);
    w.key("objectiveValue").number(s.objective_value);
    w.key("bestObjectiveBound").number(s.best_objective_bound);
    w.key("idealObjective").number(s.ideal_objective);
    w.key("worstObjective").number(s.worst_objective);
    w.key("elapsedSecs").number(s.elapsed_secs);
    if (auto put = put_instant(w, "solvedAt", s.solved_at); !put) {
      // One instant that cannot be formatted fails the whole listing. The local writer is
      // discarded with its partial text, and the caller gets the formatter's message.
      return std::unexpected(std::move(put.error()));
    }
    w.key("editCount").unsigned_integer(entry.edit_count);
    if (auto put = put_instant(w, "lastEditedAt", entry.last_edited_at); !put) {
      return std::unexpected(std::move(put.error()));
    }
    w.key("sessionsPlaced").unsigned_integer(s.sessions_placed);
    w.key("sessionsTotal").unsigned_integer(s.sessions_total);
    w.end_object();
  }
  w.end_array();
  return ipc_text(std::move(w));
}

std::string roster_edit_outcome(const application::RosterEditOutcome& outcome) {
  json::Writer w = json::Writer::ipc();
  w.begin_object();
  // The key "solution" holds the roster as it stands in the outcome, followed by the warnings
  // about it.
  w.key("solution");
  roster::RosterSolution::table().write(w, outcome.roster);
  w.key("warnings");
  write_validation_issues(w, outcome.warnings);
  w.end_object();
  return ipc_text(std::move(w));
}

}  // namespace tessaryn::app::payloads
