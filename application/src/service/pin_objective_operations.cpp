/*
 * Sends roster pins and rostering objectives to change_school, one event per call whatever the
 * number of pins. The list methods refuse an empty list first, while the others forward what they
 * get. Whether a pin fits the school is not looked at in this code.
 */
#include <vector>

#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::RosterPin;
using domain::SchoolEvent;

namespace {

// Shared by pinning and unpinning of lists, so that an empty list is reported as an invalid
// argument rather than sent as an event without content.
ServiceResult<void> require_pins(const std::vector<RosterPin>& pins) {
  if (pins.empty()) return std::unexpected(ServiceError::invalid_argument("no pins given"));
  return {};
}

}  // namespace

ServiceResult<SchoolView> SchoolService::pin_roster_slot(const EntityId& school,
                                                         const RosterPin& pin) const {
  return change_school(school, SchoolEvent{domain::RosterSlotPinned{.pin = pin}});
}

// Three pins make one event with three pins, not three events, so the list goes through
// change_school as a single change.
ServiceResult<SchoolView> SchoolService::pin_roster_slots(
    const EntityId& school, const std::vector<RosterPin>& pins) const {
  if (auto checked = require_pins(pins); !checked) return std::unexpected(checked.error());
  return change_school(school, SchoolEvent{domain::RosterSlotsPinned{.pins = pins}});
}

ServiceResult<SchoolView> SchoolService::unpin_roster_slot(const EntityId& school,
                                                           const RosterPin& pin) const {
  return change_school(school, SchoolEvent{domain::RosterSlotUnpinned{.pin = pin}});
}

ServiceResult<SchoolView> SchoolService::unpin_roster_slots(
    const EntityId& school, const std::vector<RosterPin>& pins) const {
  if (auto checked = require_pins(pins); !checked) return std::unexpected(checked.error());
  return change_school(school, SchoolEvent{domain::RosterSlotsUnpinned{.pins = pins}});
}

// The event names no pins, so the caller need not know which ones are set.
ServiceResult<SchoolView> SchoolService::clear_roster_pins(const EntityId& school) const {
  return change_school(school, SchoolEvent{domain::RosterPinsCleared{}});
}

ServiceResult<SchoolView> SchoolService::set_rostering_objectives(
    const EntityId& school, const domain::RosteringObjectives& objectives) const {
  return change_school(school,
                       SchoolEvent{domain::RosteringObjectivesSet{.objectives = objectives}});
}

}  // namespace tessaryn::application
