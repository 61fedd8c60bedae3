/*
 * Brings back an earlier state of a school without dropping history: the state at the target
 * version is loaded and recorded as a new change on top of the current one.
 */
#include <string>
#include <utility>

#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

ServiceResult<SchoolView> SchoolService::revert_school_to(
    const domain::EntityId& school, domain::SchoolVersion target_version) const {
  ServiceResult<persistence::LoadedSchool> current = from_store(schools_.load(school));
  if (!current) return std::unexpected(current.error());
  // A version above the head never existed; recording it would name a state nobody saw.
  if (target_version > current->version) {
    return std::unexpected(ServiceError::invalid_argument(
        "version " + std::to_string(target_version) + " is above the current version " +
        std::to_string(current->version)));
  }
  ServiceResult<persistence::LoadedSchool> target =
      from_store(schools_.load_at(school, target_version));
  if (!target) return std::unexpected(target.error());
  // With the school at version 9, reverting to 4 records version 10 holding the state of version
  // 4; versions 5 to 9 remain, so the revert can itself be reverted.
  return change_school(
      school, domain::SchoolEvent{domain::StateRestored{.to_version = target_version,
                                                        .memento = target->school.to_memento()}});
}

}  // namespace tessaryn::application
