#pragma once

#include <string>

namespace tessaryn::json {

// The shortest round-trip digits, always positional with at least one fractional digit (1e16
// as "10000000000000000.0", 2.5e-7 as "0.00000025"): a number as error messages describe it.
std::string format_double_positional(double value);

}  // namespace tessaryn::json
