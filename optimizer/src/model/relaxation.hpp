#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "cp_sat/src/model/literal.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

using cp_sat::Literal;

// Kind 0, Boolean: the teacher is busy in a slot the teacher has Blocked.
struct BlockedSlotRelaxation {
  EntityId teacher_id;
  Literal literal = 0;
  InputSlot slot;
};
// Kind 1, integer: slots above the weekly in-school cap.
struct WeeklyCapRelaxation {
  Literal literal = 0;
  EntityId teacher_id;
};
// Kind 2, integer: teaching slots missing to the daily minimum on the day.
struct DailyMinimumRelaxation {
  domain::DayOfWeek day = domain::DayOfWeek::Monday;
  Literal literal = 0;
  EntityId teacher_id;
};
enum class LessonKind : std::uint8_t { Requirement = 0, ElectiveBlock = 1 };
// Kind 3, integer: weekly lessons of a requirement or elective block not placed. The subject
// id means nothing for an elective block.
struct LessonShortfallRelaxation {
  LessonKind lesson_kind = LessonKind::Requirement;
  EntityId owner_id;
  EntityId subject_id;
  Literal literal = 0;
  // Missing whatever the solution: the count above what the week's slots can hold.
  std::int64_t beyond_week = 0;
};
// Kind 4, integer: on-call teachers missing in the slot.
struct OnCallRelaxation {
  Literal literal = 0;
  InputSlot slot;
  std::int64_t beyond_week = 0;
};
// Kind 5, integer: hours of the complementary activity not placed.
struct ActivityRelaxation {
  Literal literal = 0;
  EntityId activity_id;
  std::string activity_name;
  std::int64_t beyond_week = 0;
};
// Kind 6, integer: lessons above the general-room capacity of the slot.
struct RoomCapacityRelaxation {
  Literal literal = 0;
  InputSlot slot;
};
// Kind 7, integer: lessons above one in the room and slot.
struct RoomDoubleBookingRelaxation {
  EntityId room_id;
  Literal literal = 0;
  InputSlot slot;
};
// Kind 8, Boolean: the pin is not honoured.
struct PinRelaxation {
  Literal literal = 0;
  InputPin pin;
};

// One elastic rule instance; the variant's index is its kind.
struct Relaxation
    : std::variant<BlockedSlotRelaxation, WeeklyCapRelaxation, DailyMinimumRelaxation,
                   LessonShortfallRelaxation, OnCallRelaxation, ActivityRelaxation,
                   RoomCapacityRelaxation, RoomDoubleBookingRelaxation, PinRelaxation> {
  using variant::variant;

  std::uint8_t kind() const { return static_cast<std::uint8_t>(index()); }
  Literal literal() const {
    return std::visit([](const auto& record) { return record.literal; }, *this);
  }
  // What is missing besides the variable's value, for the counts the week cannot hold.
  std::int64_t beyond_week() const {
    return std::visit(
        [](const auto& record) -> std::int64_t {
          if constexpr (requires { record.beyond_week; }) {
            return record.beyond_week;
          } else {
            return 0;
          }
        },
        *this);
  }
};

}  // namespace tessaryn::optimizer
