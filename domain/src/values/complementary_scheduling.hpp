#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "domain/src/values/enum_names.hpp"

namespace tessaryn::domain {

enum class ComplementaryScheduling : std::uint8_t { Independent, Together };

// The names in declaration order, which is also the order of the values.
inline constexpr std::array<std::string_view, 2> kComplementarySchedulingNames = {"Independent",
                                                                                  "Together"};

// Together when the activity's teachers meet at once, else independent.
constexpr ComplementaryScheduling complementary_scheduling(bool together) {
  return together ? ComplementaryScheduling::Together : ComplementaryScheduling::Independent;
}

constexpr std::string_view name_of(ComplementaryScheduling value) {
  return enum_name(kComplementarySchedulingNames, value);
}

}  // namespace tessaryn::domain
