/*
 * Builds a page of readable history by replay: it loads the school as it stood before the page's
 * oldest event, then walks forward through the events, and finally joins roster run summaries to
 * the entries by version.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

ServiceResult<std::vector<HistoryEntry>> SchoolService::describe_school_history(
    const domain::EntityId& school, std::optional<domain::SchoolVersion> before_version,
    std::optional<std::uint64_t> limit) const {
  ServiceResult<std::vector<persistence::EventEnvelope>> page =
      event_page(school, before_version, limit);
  if (!page) return std::unexpected(page.error());
  if (page->empty()) return std::vector<HistoryEntry>{};
  // Stored versions start at 1, so the oldest event's predecessor always exists.
  const domain::SchoolVersion oldest = page->back().version;
  // For a page holding versions 7, 6 and 5 this loads version 4; the replay then takes 5, 6, 7 and
  // the final reverse restores 7, 6, 5.
  ServiceResult<persistence::LoadedSchool> working =
      from_store(schools_.load_at(school, oldest > 0 ? oldest - 1 : 0));
  if (!working) return std::unexpected(working.error());
  std::vector<HistoryEntry> entries;
  entries.reserve(page->size());
  for (const persistence::EventEnvelope& envelope : reverse_event_page(std::move(*page))) {
    // Describing must come before applying, because after a removal the school would no longer
    // hold what was removed.
    entries.push_back(describe_events(envelope, working->school));
    working->school.apply(envelope.event);
  }
  std::ranges::reverse(entries);
  // A run log that cannot be read only leaves the entries without their runs.
  auto runs = rosters_.list_results(school);
  if (runs) {
    std::map<domain::SchoolVersion, roster::RosterResultSummary> by_version;
    // When several runs share a version, the one listed last wins.
    for (roster::RosterResultSummary& run : *runs) by_version[run.version] = std::move(run);
    for (HistoryEntry& entry : entries) {
      if (auto found = by_version.find(entry.version); found != by_version.end()) {
        entry.roster = found->second;
      }
    }
  }
  return entries;
}

}  // namespace tessaryn::application
