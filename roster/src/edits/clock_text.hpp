#pragma once

#include <optional>
#include <string_view>

#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::roster {

// The hour and minute of a clock text: split at ":", the first two pieces read as unsigned
// decimal numbers (one leading "+" allowed, at most 255 before the range check), hour 0-23 and
// minute 0-59; anything after a second ":" is ignored. Seconds and fraction are zero.
// None for a text without ":", an empty or non-numeric piece, or a value out of range.
std::optional<domain::TimeOfDay> parse_hh_mm(std::string_view text);

}  // namespace tessaryn::roster
