#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tessaryn::domain {

// Name tables of the plain enumerations: position i holds the name of the value i.
template <typename Enum, std::size_t N>
constexpr std::string_view enum_name(const std::array<std::string_view, N>& names, Enum value) {
  return names[static_cast<std::size_t>(value)];
}

}  // namespace tessaryn::domain
