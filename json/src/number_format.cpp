/*
 * Turns a double into its shortest round-trip decimal text. Both public functions share one
 * routine and differ only in whether exponent form is allowed. The routine settles non-finite
 * values and zero first, takes the digits and the power of ten from std::to_chars, and then places
 * the decimal point itself.
 */
#include "json/src/number_format.hpp"
#include "json/src/positional_number.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tessaryn::json {

namespace {

std::string format_shortest(double value, bool always_positional) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string out;
  if (std::signbit(value)) out.push_back('-');
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return out + "0.0";

  // Shortest round-trip digits in scientific form: "d.ddde[+-]xx".
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific);
  const std::string_view scientific(buffer.data(),
                                    static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e_at = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, e_at)) {
    if (c != '.') digits.push_back(c);
  }
  // std::from_chars refuses a leading plus sign, so "+16" is read from its second character, while
  // "-07" keeps its sign.
  int exponent = 0;
  const std::string_view exponent_text = scientific.substr(e_at + 1);
  std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);

  // The exponent belongs to the first digit: 0.00001 has -5 and stays positional, 1e16 has 16 and
  // does not.
  if (always_positional || (exponent >= -5 && exponent < 16)) {
    if (exponent < 0) {
      out += "0.";
      // 0.00025 has digits "25" and exponent -4, so three zeros go before them.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
      // 1200 has digits "12" and exponent 3: four integer digits, two of them filled in as zeros.
      if (digits.size() <= integer_digits) {
        out += digits;
        out.append(integer_digits - digits.size(), '0');
        out += ".0";
      } else {
        out += digits.substr(0, integer_digits);
        out.push_back('.');
        out += digits.substr(integer_digits);
      }
    }
    return out;
  }
  out.push_back(digits.front());
  if (digits.size() > 1) {
    out.push_back('.');
    out += digits.substr(1);
  }
  out.push_back('e');
  out += std::to_string(exponent);
  return out;
}

}  // namespace

std::string format_double(double value) { return format_shortest(value, false); }

std::string format_double_positional(double value) { return format_shortest(value, true); }

}  // namespace tessaryn::json
