#include "application/src/service/school_service.hpp"

#include <string>
#include <utility>

#include "application/src/service/recorded_change.hpp"

namespace tessaryn::application {

SchoolService::SchoolService(persistence::SchoolEventStore& schools,
                             persistence::RosterStore& rosters, ServiceEnvironment environment)
    : schools_(schools), rosters_(rosters), environment_(std::move(environment)) {}

ServiceResult<SchoolView> SchoolService::change_school(const domain::EntityId& school,
                                                       const Change& change) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  ServiceResult<domain::SchoolEvent> event = change(loaded->school);
  if (!event) return std::unexpected(event.error());
  const persistence::EventEnvelope envelope{.version = loaded->version + 1,
                                            .event_id = environment_.new_id(),
                                            .at = environment_.now(),
                                            .actor = std::string(kLocalActor),
                                            .event = std::move(*event)};
  ServiceResult<void> stored =
      from_store(schools_.append(school, envelope, loaded->school.to_memento()));
  if (!stored) return std::unexpected(stored.error());
  return SchoolView::from_school(loaded->school);
}

ServiceResult<std::vector<persistence::EventEnvelope>> SchoolService::event_page(
    const domain::EntityId& school, std::optional<domain::SchoolVersion> before_version,
    std::optional<std::uint64_t> limit) const {
  return from_store(schools_.list_events(school, before_version, limit));
}

}  // namespace tessaryn::application
