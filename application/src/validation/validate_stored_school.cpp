/*
 * Loads a stored school and validates it as optimizer input; when the load fails, the store's
 * error is passed on and no rule runs.
 */
#include "application/src/validation/validate_stored_school.hpp"

#include "application/src/validation/validate_input.hpp"

namespace tessaryn::application {

std::expected<ValidationReport, persistence::PersistenceError> validate_stored_school(
    persistence::SchoolEventStore& schools, const domain::EntityId& school_id) {
  auto loaded = schools.load(school_id);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  return validate_input(loaded->school);
}

}  // namespace tessaryn::application
