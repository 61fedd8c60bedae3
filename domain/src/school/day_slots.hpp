#pragma once

#include <cstdint>
#include <vector>

#include "domain/src/school/time_slot.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// What a copy of a slot takes from it.
struct DaySlotSpec {
  TimeOfDay start_time;
  TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  SlotKind kind = SlotKind::Class;

  friend bool operator==(const DaySlotSpec&, const DaySlotSpec&) = default;
};

// The slots of one day, in the order of the given list (the school's slots in id order).
std::vector<DaySlotSpec> day_slot_specs(DayOfWeek day, const std::vector<const TimeSlot*>& slots);
std::vector<EntityId> day_slot_ids(DayOfWeek day, const std::vector<const TimeSlot*>& slots);

}  // namespace tessaryn::domain
