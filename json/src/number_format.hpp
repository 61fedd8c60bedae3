#pragma once

#include <string>

namespace tessaryn::json {

// The shortest decimal text that reads back as the same number. Magnitudes from 1e-5 up to,
// not including, 1e16 are written positionally with at least one fractional digit (12.0,
// 0.25, 0.00001); others in exponent form without "+" or padding (1e16, 2.5e-7). Zero is
// "0.0" and negative zero "-0.0" (as error texts show it; writers write 0.0). Non-finite values
// give "NaN", "inf" and "-inf", which only error descriptions use: no writer emits them.
std::string format_double(double value);

}  // namespace tessaryn::json
