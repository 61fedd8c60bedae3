#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "domain/src/values/enum_names.hpp"

namespace tessaryn::domain {

enum class TeacherSlotAvoidanceLevel : std::uint8_t { Soft, Strong, Blocked };

// The names in declaration order, which is also the order of the values.
inline constexpr std::array<std::string_view, 3> kTeacherSlotAvoidanceLevelNames = {
    "Soft", "Strong", "Blocked"};

constexpr std::string_view name_of(TeacherSlotAvoidanceLevel value) {
  return enum_name(kTeacherSlotAvoidanceLevelNames, value);
}

}  // namespace tessaryn::domain
