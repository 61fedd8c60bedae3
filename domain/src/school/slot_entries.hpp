#pragma once

#include <tuple>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"

namespace tessaryn::domain {

// One teacher's wish to avoid one time slot, as the school's accessor lists it.
struct TeacherSlotAvoidance {
  EntityId teacher_id;
  EntityId time_slot_id;
  TeacherSlotAvoidanceLevel level = TeacherSlotAvoidanceLevel::Soft;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = TeacherSlotAvoidance;
    return std::tuple{record_field("teacherId", &R::teacher_id),
                      record_field("timeSlotId", &R::time_slot_id),
                      record_field("level", &R::level)};
  }

  friend bool operator==(const TeacherSlotAvoidance&, const TeacherSlotAvoidance&) = default;
};

// A class group may not be timetabled in a time slot.
struct ClassGroupSlotBlock {
  EntityId class_group_id;
  EntityId time_slot_id;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = ClassGroupSlotBlock;
    return std::tuple{record_field("classGroupId", &R::class_group_id),
                      record_field("timeSlotId", &R::time_slot_id)};
  }

  friend auto operator<=>(const ClassGroupSlotBlock&, const ClassGroupSlotBlock&) = default;
};

}  // namespace tessaryn::domain
