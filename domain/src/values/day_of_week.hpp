#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "domain/src/values/enum_names.hpp"

namespace tessaryn::domain {

enum class DayOfWeek : std::uint8_t {
  Monday,
  Tuesday,
  Wednesday,
  Thursday,
  Friday,
  Saturday,
  Sunday
};

// The names in declaration order, which is also the order of the values.
inline constexpr std::array<std::string_view, 7> kDayOfWeekNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

inline constexpr std::array<DayOfWeek, 7> kAllDaysOfWeek = {
    DayOfWeek::Monday, DayOfWeek::Tuesday,  DayOfWeek::Wednesday, DayOfWeek::Thursday,
    DayOfWeek::Friday, DayOfWeek::Saturday, DayOfWeek::Sunday};

constexpr std::string_view name_of(DayOfWeek value) { return enum_name(kDayOfWeekNames, value); }

}  // namespace tessaryn::domain
