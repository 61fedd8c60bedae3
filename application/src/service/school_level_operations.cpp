/*
 * Lists, reads, creates, copies, renames and deletes whole schools, and shows their past states
 * and events. Creating and copying write a memento straight to the store under a new id, whereas
 * renaming records an event through change_school like other edits of an existing school. Reads go
 * to the store on each call and convert what they get into views, summaries or entries.
 */
#include <string>
#include <utility>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/school_service.hpp"
#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::application {

// Keeps the order of the mementos and takes over just the id and name of each.
std::vector<SchoolSummary> school_summaries(const std::vector<domain::SchoolMemento>& mementos) {
  std::vector<SchoolSummary> summaries;
  summaries.reserve(mementos.size());
  for (const domain::SchoolMemento& memento : mementos) {
    summaries.push_back({.id = memento.id, .name = memento.name});
  }
  return summaries;
}

ServiceResult<std::vector<SchoolSummary>> SchoolService::list_schools() const {
  ServiceResult<std::vector<domain::SchoolMemento>> mementos = from_store(schools_.list_schools());
  if (!mementos) return std::unexpected(mementos.error());
  return school_summaries(*mementos);
}

ServiceResult<SchoolView> SchoolService::get_school(const domain::EntityId& school) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  return SchoolView::from_school(loaded->school);
}

// The school is built in memory and stored as its starting state; the summary is returned only
// once the store has accepted it.
ServiceResult<SchoolSummary> SchoolService::create_school(const std::string& name) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const domain::EntityId id = environment_.new_id();
  const domain::School school(id, name);
  ServiceResult<void> created = from_store(schools_.create(id, school.to_memento()));
  if (!created) return std::unexpected(created.error());
  return SchoolSummary{.id = id, .name = name};
}

// The source is only read. The store receives the copy's present state under a new id, not the
// events that led to it.
ServiceResult<SchoolSummary> SchoolService::copy_school(const domain::EntityId& source,
                                                        const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(source));
  if (!loaded) return std::unexpected(loaded.error());
  // Outer white space and the case of ASCII letters do not make a name different: copying "North
  // School" as " north school " is refused.
  if (domain::equal_ignoring_ascii_case(domain::trim_white_space(loaded->school.name()),
                                        domain::trim_white_space(new_name))) {
    return std::unexpected(ServiceError::invalid_argument("copy name must be different"));
  }
  const domain::EntityId id = environment_.new_id();
  const domain::School copy = loaded->school.copy_as(id, new_name);
  ServiceResult<void> created = from_store(schools_.create(id, copy.to_memento()));
  if (!created) return std::unexpected(created.error());
  return SchoolSummary{.id = id, .name = new_name};
}

ServiceResult<SchoolView> SchoolService::rename_school(const domain::EntityId& school,
                                                       const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(school, domain::SchoolEvent{domain::SchoolRenamed{.to = new_name}});
}

// The school goes first, so when its deletion fails the rosters are left alone. An error from the
// second step therefore comes when the school is already gone.
ServiceResult<void> SchoolService::delete_school(const domain::EntityId& school) const {
  if (auto deleted = from_store(schools_.delete_school(school)); !deleted) return deleted;
  std::expected<void, persistence::PersistenceError> rosters_deleted =
      rosters_.delete_school(school);
  // A school may have no rosters at all, so not finding them counts as success; other failures are
  // reported.
  if (!rosters_deleted &&
      rosters_deleted.error().kind() != persistence::PersistenceError::Kind::NotFound) {
    return std::unexpected(map_store_error(rosters_deleted.error()));
  }
  return {};
}

// Loads the state at that version for display and records nothing; revert_school_to is what makes
// such a state current again.
ServiceResult<SchoolView> SchoolService::preview_school_version(
    const domain::EntityId& school, domain::SchoolVersion version) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load_at(school, version));
  if (!loaded) return std::unexpected(loaded.error());
  return SchoolView::from_school(loaded->school);
}

// The version bound and the limit go unchanged to event_page, and the events it returns are then
// turned into entries.
ServiceResult<std::vector<SchoolEventEntry>> SchoolService::list_school_events(
    const domain::EntityId& school, std::optional<domain::SchoolVersion> before_version,
    std::optional<std::uint64_t> limit) const {
  ServiceResult<std::vector<persistence::EventEnvelope>> page =
      event_page(school, before_version, limit);
  if (!page) return std::unexpected(page.error());
  return school_event_entries(std::move(*page));
}

}  // namespace tessaryn::application
