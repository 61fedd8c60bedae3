#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tessaryn::domain {

// Name tables of the plain enumerations: position i holds the name of the value i.
template <typename Enum, std::size_t N>
constexpr std::string_view enum_name(const std::array<std::string_view, N>& names, Enum value) {
  return names[static_cast<std::size_t>(value)];
}

// Exact, case-sensitive match of a name.
template <typename Enum, std::size_t N>
constexpr std::optional<Enum> enum_from_name(const std::array<std::string_view, N>& names,
                                             std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace tessaryn::domain
