/*
 * Describes one weekly time slot as a plain value, and through fields() pairs each member with the
 * key it is stored under, so that the stored form and equality both cover all seven members.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"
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

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = TimeSlot;
    // The strings are the stored format and stand apart from the member names: renaming a member
    // leaves the stored keys alone, changing a string does not.
    return std::tuple{record_field("id", &R::id),
                      record_field("dayOfWeek", &R::day_of_week),
                      record_field("startTime", &R::start_time),
                      record_field("endTime", &R::end_time),
                      defaulted_field("onCallTeachersRequired", &R::on_call_teachers_required),
                      defaulted_field("kind", &R::kind),
                      record_field("turnId", &R::turn_id)};
  }

  friend bool operator==(const TimeSlot&, const TimeSlot&) = default;
};

}  // namespace tessaryn::domain
