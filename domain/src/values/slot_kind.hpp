#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "domain/src/values/enum_names.hpp"

namespace tessaryn::domain {

enum class SlotKind : std::uint8_t { Class, Break };

// The names in declaration order, which is also the order of the values.
inline constexpr std::array<std::string_view, 2> kSlotKindNames = {"Class", "Break"};

constexpr std::string_view name_of(SlotKind value) { return enum_name(kSlotKindNames, value); }

}  // namespace tessaryn::domain
