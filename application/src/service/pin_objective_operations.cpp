#include <vector>

#include "application/src/service/recorded_change.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::RosterPin;
using domain::School;
using domain::SchoolEvent;

namespace {

ServiceResult<void> require_pins(const std::vector<RosterPin>& pins) {
  if (pins.empty()) return std::unexpected(ServiceError::invalid_argument("no pins given"));
  return {};
}

}  // namespace

ServiceResult<SchoolView> SchoolService::pin_roster_slot(const EntityId& school,
                                                         const RosterPin& pin) const {
  return change_school(school, [&](School& s) {
    return recorded(s.pin_roster_slot(pin), domain::RosterSlotPinned{.pin = pin});
  });
}

ServiceResult<SchoolView> SchoolService::pin_roster_slots(
    const EntityId& school, const std::vector<RosterPin>& pins) const {
  if (auto checked = require_pins(pins); !checked) return std::unexpected(checked.error());
  return change_school(school, [&](School& s) -> ServiceResult<SchoolEvent> {
    for (const RosterPin& pin : pins) {
      if (auto pinned = from_domain(s.pin_roster_slot(pin)); !pinned) {
        return std::unexpected(pinned.error());
      }
    }
    return SchoolEvent{domain::RosterSlotsPinned{.pins = pins}};
  });
}

ServiceResult<SchoolView> SchoolService::unpin_roster_slot(const EntityId& school,
                                                           const RosterPin& pin) const {
  return change_school(school, [&](School& s) {
    s.unpin_roster_slot(pin);
    return recorded({}, domain::RosterSlotUnpinned{.pin = pin});
  });
}

ServiceResult<SchoolView> SchoolService::unpin_roster_slots(
    const EntityId& school, const std::vector<RosterPin>& pins) const {
  if (auto checked = require_pins(pins); !checked) return std::unexpected(checked.error());
  return change_school(school, [&](School& s) {
    for (const RosterPin& pin : pins) s.unpin_roster_slot(pin);
    return recorded({}, domain::RosterSlotsUnpinned{.pins = pins});
  });
}

ServiceResult<SchoolView> SchoolService::clear_roster_pins(const EntityId& school) const {
  return change_school(school, [&](School& s) {
    s.clear_roster_pins();
    return recorded({}, domain::RosterPinsCleared{});
  });
}

ServiceResult<SchoolView> SchoolService::set_rostering_objectives(
    const EntityId& school, const domain::RosteringObjectives& objectives) const {
  return change_school(school, [&](School& s) {
    s.set_rostering_objectives(objectives);
    return recorded({}, domain::RosteringObjectivesSet{.objectives = objectives});
  });
}

}  // namespace tessaryn::application
