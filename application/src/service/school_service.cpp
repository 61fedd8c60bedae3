#include "application/src/service/school_service.hpp"

#include <string>
#include <utility>

#include "application/src/service/local_actor.hpp"

namespace tessaryn::application {

SchoolService::SchoolService(persistence::SchoolEventStore& schools,
                             persistence::RosterStore& rosters, ServiceEnvironment environment)
    : schools_(schools), rosters_(rosters), environment_(std::move(environment)) {}

ServiceResult<SchoolView> SchoolService::change_school(const domain::EntityId& school,
                                                       domain::SchoolEvent event) const {
  return change_school(school, [&event](const domain::School&) { return std::move(event); });
}

ServiceResult<SchoolView> SchoolService::change_school(const domain::EntityId& school,
                                                       const EventFor& event_for) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  domain::SchoolEvent event = event_for(loaded->school);
  if (auto applied = from_domain(loaded->school.apply_checked(event)); !applied) {
    return std::unexpected(applied.error());
  }
  const persistence::EventEnvelope envelope{.version = loaded->version + 1,
                                            .event_id = environment_.new_id(),
                                            .at = environment_.now(),
                                            .actor = std::string(kLocalActor),
                                            .event = std::move(event)};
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
