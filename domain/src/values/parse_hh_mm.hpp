#pragma once

#include <optional>
#include <string_view>

#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// Reads a typed "H:M" time: the pieces before the first and second ":" as unsigned decimal
// numbers (an optional leading "+", value at most 255), hour 0-23 and minute 0-59; anything
// after a second ":" is ignored. Seconds and fraction are zero. None for any other text.
std::optional<TimeOfDay> parse_hh_mm(std::string_view text);

}  // namespace tessaryn::domain
