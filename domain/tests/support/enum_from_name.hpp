/*
 * Turns text back into enum values for tests, using the name tables that belong to the enums. One
 * template does the search, and thin wrappers pair each enum with its table. Unknown text gives an
 * empty optional.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"

namespace tessaryn::domain {

// The value whose name is exactly `text` (case-sensitive), read back through a name table.
template <typename Enum, std::size_t N>
constexpr std::optional<Enum> enum_from_name(const std::array<std::string_view, N>& names,
                                             std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    // The array index becomes the enum value, so a table must list its names in enumerator order,
    // counting from 0 without gaps. A match at index 2 gives the enumerator with value 2.
    if (names[i] == text) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

constexpr std::optional<DayOfWeek> day_of_week_from_name(std::string_view text) {
  // Enum appears only in the return type and has to be named here, while N is deduced from the
  // table.
  return enum_from_name<DayOfWeek>(kDayOfWeekNames, text);
}
constexpr std::optional<SlotKind> slot_kind_from_name(std::string_view text) {
  return enum_from_name<SlotKind>(kSlotKindNames, text);
}
constexpr std::optional<TeacherSlotAvoidanceLevel> avoidance_level_from_name(
    std::string_view text) {
  return enum_from_name<TeacherSlotAvoidanceLevel>(kTeacherSlotAvoidanceLevelNames, text);
}
constexpr std::optional<ComplementaryScheduling> complementary_scheduling_from_name(
    std::string_view text) {
  return enum_from_name<ComplementaryScheduling>(kComplementarySchedulingNames, text);
}

}  // namespace tessaryn::domain
