/*
 * Stores optimizer results under versions of a school, rebuilds such a roster by replaying its
 * stored edits, and previews or applies a further edit. Reading a version, previewing and applying
 * all go through rebuild_roster_version; the last two share resolve_edit, which checks the command
 * before anything is written. Beside the versions there is a latest roster, which opening a
 * version or applying an edit replaces. An applied edit is appended to its version first and
 * reaches the latest roster after that.
 */
#include <map>
#include <string>
#include <utility>

#include "application/src/service/local_actor.hpp"
#include "application/src/service/school_service.hpp"
#include "persistence/src/stores/stored_optimizer_result.hpp"
#include "roster/src/edits/roster_edit_engine.hpp"
#include "roster/src/edits/roster_edit_envelope.hpp"
#include "roster/src/warnings/roster_edit_warnings.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::SchoolVersion;
using roster::RosterSolution;

namespace {

// An edit the engine turns down is the caller's error and keeps the engine's text; a stored edit
// that fails to replay is reported as a persistence error instead.
ServiceError edit_refused(const roster::RosterEditError& error) {
  return ServiceError::invalid_argument(error.text());
}

}  // namespace

// What preview_roster_edit and apply_roster_edit share: the edit checked and turned into an event,
// but not yet applied.
struct SchoolService::ResolvedEdit {
  // The school as it is now, even when the edited roster belongs to an older version.
  domain::School school;
  // The roster before this edit, with the number of edits already replayed into it.
  RebuiltRoster rebuilt;
  roster::RosterEditEvent event;
  std::vector<roster::ValidationIssue> warnings;
};

// Gives the roster of a version with its edits applied. An empty optional means that nothing is
// stored for the version; an error means that the store failed or the edits do not fit the roster.
ServiceResult<std::optional<SchoolService::RebuiltRoster>> SchoolService::rebuild_roster_version(
    const EntityId& school, SchoolVersion version) const {
  ServiceResult<std::optional<RosterSolution>> genesis =
      from_store(rosters_.load_genesis(school, version));
  if (!genesis) return std::unexpected(genesis.error());
  RebuiltRoster rebuilt;
  // Without a genesis roster there is nothing to replay onto, so the stored version is taken as it
  // stands and its edits are not read.
  if (!*genesis) {
    ServiceResult<std::optional<RosterSolution>> stored =
        from_store(rosters_.load_version(school, version));
    if (!stored) return std::unexpected(stored.error());
    if (!*stored) return std::optional<RebuiltRoster>{};
    rebuilt.roster = std::move(**stored);
  } else {
    rebuilt.roster = std::move(**genesis);
    ServiceResult<std::vector<roster::RosterEditEnvelope>> edits =
        from_store(rosters_.list_edits(school, version));
    if (!edits) return std::unexpected(edits.error());
    for (const roster::RosterEditEnvelope& edit : *edits) {
      // Edits build on one another, so they are applied in list order, and the first that fails
      // ends the rebuild rather than yielding a half-edited roster.
      if (auto applied = roster::apply_edit_to_solution(rebuilt.roster, edit.event); !applied) {
        return std::unexpected(
            ServiceError::persistence("roster edit stream for version " + std::to_string(version) +
                                      " does not replay: " + applied.error().text()));
      }
    }
    // apply_roster_edit numbers the next edit from this count.
    rebuilt.edit_count = edits->size();
  }
  // Set on both paths, so the roster carries the version it was asked for whatever the loaded one
  // held.
  rebuilt.roster.version = version;
  return std::optional<RebuiltRoster>(std::move(rebuilt));
}

ServiceResult<std::optional<RosterSolution>> SchoolService::get_saved_roster(
    const EntityId& school) const {
  return from_store(rosters_.load_latest(school));
}

ServiceResult<std::optional<RosterSolution>> SchoolService::get_roster_at_version(
    const EntityId& school, SchoolVersion version) const {
  ServiceResult<std::optional<RebuiltRoster>> rebuilt = rebuild_roster_version(school, version);
  if (!rebuilt) return std::unexpected(rebuilt.error());
  if (!*rebuilt) return std::optional<RosterSolution>{};
  return std::optional<RosterSolution>(std::move((*rebuilt)->roster));
}

// Makes the rebuilt roster of a version the latest one.
ServiceResult<std::optional<RosterSolution>> SchoolService::open_roster_version(
    const EntityId& school, SchoolVersion version) const {
  ServiceResult<std::optional<RosterSolution>> roster = get_roster_at_version(school, version);
  // On an error, or when the version has no roster, this returns before the save, so the latest
  // roster stays as it was.
  if (!roster || !*roster) return roster;
  if (auto saved = from_store(rosters_.save_latest(school, **roster)); !saved) {
    return std::unexpected(saved.error());
  }
  return roster;
}

ServiceResult<std::vector<RosterResultEntry>> SchoolService::list_roster_results(
    const EntityId& school) const {
  ServiceResult<std::vector<roster::RosterResultSummary>> lines =
      from_store(rosters_.list_results(school));
  if (!lines) return std::unexpected(lines.error());
  std::map<SchoolVersion, roster::RosterResultSummary> by_version;
  // Several runs may have left a line for one version; the last in the list wins. Lines for
  // versions 3, 5 and 3 give two entries, 5 first and then 3 with the summary of the third line.
  for (roster::RosterResultSummary& line : *lines) by_version[line.version] = std::move(line);
  std::vector<RosterResultEntry> entries;
  for (auto it = by_version.rbegin(); it != by_version.rend(); ++it) {
    // A run's line stays when its version is deleted; listing needs no roster read.
    ServiceResult<bool> stored = from_store(rosters_.has_version(school, it->first));
    if (!stored) return std::unexpected(stored.error());
    if (!*stored) continue;
    ServiceResult<std::vector<roster::RosterEditEnvelope>> edits =
        from_store(rosters_.list_edits(school, it->first));
    if (!edits) return std::unexpected(edits.error());
    RosterResultEntry entry{.summary = it->second, .edit_count = edits->size()};
    // An empty list has no back(), so the time is set only for a version that has been edited.
    if (!edits->empty()) entry.last_edited_at = edits->back().at;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The version goes first, so when its deletion fails the latest roster is untouched. The latest
// one is then deleted only if it is of that same version.
ServiceResult<void> SchoolService::delete_roster_version(const EntityId& school,
                                                         SchoolVersion version) const {
  if (auto deleted = from_store(rosters_.delete_version(school, version)); !deleted) {
    return deleted;
  }
  ServiceResult<std::optional<RosterSolution>> latest = from_store(rosters_.load_latest(school));
  if (!latest) return std::unexpected(latest.error());
  if (*latest && (*latest)->version == version) {
    return from_store(rosters_.delete_latest(school));
  }
  return {};
}

ServiceResult<void> SchoolService::clear_saved_roster(const EntityId& school) const {
  return from_store(rosters_.delete_school(school));
}

// Loads the school and the rebuilt roster and checks the command against them without writing
// anything, so a preview and an application refuse the same commands for the same state.
ServiceResult<SchoolService::ResolvedEdit> SchoolService::resolve_edit(
    const EntityId& school, SchoolVersion version, const roster::RosterEditCommand& edit) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  ServiceResult<std::optional<RebuiltRoster>> rebuilt = rebuild_roster_version(school, version);
  if (!rebuilt) return std::unexpected(rebuilt.error());
  if (!*rebuilt) {
    return std::unexpected(
        ServiceError::invalid_argument("no roster stored for version " + std::to_string(version)));
  }
  std::expected<roster::RosterEditEvent, roster::RosterEditError> event =
      roster::resolve_roster_edit(loaded->school, (*rebuilt)->roster, edit);
  if (!event) return std::unexpected(edit_refused(event.error()));
  // The roster is read, drawn and exported with the school of its version, so what the edit
  // names (a room, an activity, a slot) must be there too, not only in the school as it is now.
  if (loaded->version != version) {
    ServiceResult<persistence::LoadedSchool> at_version =
        from_store(schools_.load_at(school, version));
    if (!at_version) return std::unexpected(at_version.error());
    // This second resolution only decides whether the edit is allowed; the event that is kept is
    // the one resolved against the current school.
    if (auto then = roster::resolve_roster_edit(at_version->school, (*rebuilt)->roster, edit);
        !then) {
      return std::unexpected(edit_refused(then.error()));
    }
  }
  // Warnings do not refuse the edit; they are passed to the caller. They are worked out before the
  // moves below, which empty the school, roster and event they read.
  std::vector<roster::ValidationIssue> warnings =
      roster::roster_edit_warnings(loaded->school, (*rebuilt)->roster, *event);
  return ResolvedEdit{.school = std::move(loaded->school),
                      .rebuilt = std::move(**rebuilt),
                      .event = std::move(*event),
                      .warnings = std::move(warnings)};
}

ServiceResult<std::vector<roster::ValidationIssue>> SchoolService::preview_roster_edit(
    const EntityId& school, SchoolVersion version, const roster::RosterEditCommand& edit) const {
  ServiceResult<ResolvedEdit> resolved = resolve_edit(school, version, edit);
  if (!resolved) return std::unexpected(resolved.error());
  return std::move(resolved->warnings);
}

ServiceResult<RosterEditOutcome> SchoolService::apply_roster_edit(
    const EntityId& school, SchoolVersion version, const roster::RosterEditCommand& edit) const {
  ServiceResult<ResolvedEdit> resolved = resolve_edit(school, version, edit);
  if (!resolved) return std::unexpected(resolved.error());
  // The edit is tried on a copy in memory first, so one that does not apply is refused before the
  // store is touched.
  RosterSolution edited = resolved->rebuilt.roster;
  if (auto applied = roster::apply_edit_to_solution(edited, resolved->event); !applied) {
    return std::unexpected(edit_refused(applied.error()));
  }
  // The sequence number follows the edits the rebuild applied, so an edit stored meanwhile
  // makes the store refuse this one instead of being overlooked.
  const roster::RosterEditEnvelope envelope{.seq = resolved->rebuilt.edit_count + 1,
                                            .event_id = environment_.new_id(),
                                            .at = environment_.now(),
                                            .actor = std::string(kLocalActor),
                                            .event = resolved->event};
  std::expected<void, persistence::PersistenceError> appended =
      rosters_.append_edit(school, version, envelope, edited);
  if (!appended) {
    // The log line is the commit point: a failure after it was made durable (rewriting the
    // saved roster) still leaves the edit applied.
    std::expected<std::vector<roster::RosterEditEnvelope>, persistence::PersistenceError> edits =
        rosters_.list_edits(school, version);
    // Sequence numbers start at 1 and indexes at 0: after 4 edits this one has number 5 and index
    // 4. The event id is compared because another writer's edit may hold that place. If the list
    // cannot be read, the edit counts as not committed.
    const bool committed = edits && edits->size() >= envelope.seq &&
                           (*edits)[envelope.seq - 1].event_id == envelope.event_id;
    // Reports why the append failed, not what the check afterwards found.
    if (!committed) return std::unexpected(map_store_error(appended.error()));
  }
  // Once committed the edit stays; a latest roster left at its previous state is said so.
  if (auto latest = rosters_.save_latest(school, edited); !latest) {
    return std::unexpected(ServiceError::persistence(
        "the edit is stored in roster version " + std::to_string(version) +
        ", but the latest roster was not replaced: " + map_store_error(latest.error()).detail()));
  }
  return RosterEditOutcome{.roster = std::move(edited), .warnings = std::move(resolved->warnings)};
}

// Files the result under the version it was computed for and returns it with that version set.
ServiceResult<RosterSolution> SchoolService::save_optimizer_result(const EntityId& school,
                                                                   RosterSolution result) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  const SchoolVersion current = loaded->version;
  // With the school at version 7, a result for version 5 is stored under 5, while one for 9 or
  // without a version is stored under 7.
  const SchoolVersion target =
      result.version && *result.version < current ? *result.version : current;
  // The summary is made from the school of the version the result is filed under, so an older
  // target needs its own school.
  if (target != current) {
    loaded = from_store(schools_.load_at(school, target));
    if (!loaded) return std::unexpected(loaded.error());
  }
  // Must precede the summary and the store call, since both are given the result.
  result.version = target;
  const roster::RosterResultSummary summary = roster::RosterResultSummary::of_stored_result(
      result, target, loaded->school, environment_.now());
  if (auto stored =
          from_store(persistence::store_optimizer_result(rosters_, school, result, summary));
      !stored) {
    return std::unexpected(stored.error());
  }
  return result;
}

}  // namespace tessaryn::application
