#pragma once

#include <expected>

#include "application/src/validation/validation_report.hpp"
#include "persistence/src/stores/school_event_store.hpp"

namespace tessaryn::application {

// The validation of a stored school at its head version; reads no roster and stores nothing.
std::expected<ValidationReport, persistence::PersistenceError> validate_stored_school(
    persistence::SchoolEventStore& schools, const domain::EntityId& school_id);

}  // namespace tessaryn::application
