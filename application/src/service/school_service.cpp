/*
 * Holds the common path for changing a stored school: load it, obtain the event, have
 * record_change apply and store it, and return the resulting view. Operations in the other sources
 * call change_school instead of repeating these steps.
 */
#include "application/src/service/school_service.hpp"

#include <string>
#include <utility>

#include "application/src/service/local_actor.hpp"
#include "application/src/service/recorded_change.hpp"

namespace tessaryn::application {

// The stores are held by reference, so they must outlive the service.
SchoolService::SchoolService(persistence::SchoolEventStore& schools,
                             persistence::RosterStore& rosters, ServiceEnvironment environment)
    : schools_(schools), rosters_(rosters), environment_(std::move(environment)) {}

ServiceResult<SchoolView> SchoolService::change_school(const domain::EntityId& school,
                                                       domain::SchoolEvent event) const {
  // The event is moved out, so this callable is good for one call, which is all the other overload
  // makes.
  return change_school(school, [&event](const domain::School&) { return std::move(event); });
}

ServiceResult<SchoolView> SchoolService::change_school(const domain::EntityId& school,
                                                       const EventFor& event_for) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  // The event can be derived from the very state it will be applied to.
  domain::SchoolEvent event = event_for(loaded->school);
  if (auto recorded = record_change(schools_, school, *loaded, std::move(event), environment_,
                                    std::string(kLocalActor));
      !recorded) {
    return std::unexpected(recorded.error());
  }
  // record_change has updated the loaded school in place, so no second load is needed.
  return SchoolView::from_school(loaded->school);
}

ServiceResult<std::vector<persistence::EventEnvelope>> SchoolService::event_page(
    const domain::EntityId& school, std::optional<domain::SchoolVersion> before_version,
    std::optional<std::uint64_t> limit) const {
  return from_store(schools_.list_events(school, before_version, limit));
}

}  // namespace tessaryn::application
