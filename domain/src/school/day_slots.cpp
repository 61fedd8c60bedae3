/*
 * Filters a slot list down to one day, either as copyable values without id or turn, or as ids.
 */
#include "domain/src/school/day_slots.hpp"

namespace tessaryn::domain {

std::vector<DaySlotSpec> day_slot_specs(DayOfWeek day, const std::vector<const TimeSlot*>& slots) {
  std::vector<DaySlotSpec> specs;
  for (const TimeSlot* slot : slots) {
    if (slot->day_of_week != day) continue;
    specs.push_back(
        {slot->start_time, slot->end_time, slot->on_call_teachers_required, slot->kind});
  }
  return specs;
}

// Filters just as day_slot_specs does, so for the same arguments equal indexes refer to the same
// slot.
std::vector<EntityId> day_slot_ids(DayOfWeek day, const std::vector<const TimeSlot*>& slots) {
  std::vector<EntityId> ids;
  for (const TimeSlot* slot : slots) {
    if (slot->day_of_week == day) ids.push_back(slot->id);
  }
  return ids;
}

}  // namespace tessaryn::domain
