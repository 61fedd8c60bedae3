#pragma once

#include <string>

#include "application/src/service/service_environment.hpp"
#include "application/src/service/service_error.hpp"
#include "domain/src/events/school_event.hpp"
#include "persistence/src/stores/school_event_store.hpp"

namespace tessaryn::application {

// The one way a change of a stored school is made and kept: `event` is applied to the loaded
// school, all or nothing, and only then recorded as the next version, with a new event id from
// `environment` and its time, by `actor`. On success `current` holds the changed school at that
// version; a refusal leaves it and the store as they were.
ServiceResult<void> record_change(persistence::SchoolEventStore& schools,
                                  const domain::EntityId& school,
                                  persistence::LoadedSchool& current, domain::SchoolEvent event,
                                  const ServiceEnvironment& environment, const std::string& actor);

}  // namespace tessaryn::application
