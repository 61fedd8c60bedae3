#pragma once

#include <cstdint>
#include <optional>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

struct TimeSlot {
  EntityId id;
  DayOfWeek day_of_week = DayOfWeek::Monday;
  TimeOfDay start_time;
  TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  SlotKind kind = SlotKind::Class;
  std::optional<EntityId> turn_id;

  friend bool operator==(const TimeSlot&, const TimeSlot&) = default;
};

}  // namespace tessaryn::domain
