/*
 * Reads the hour and minute of a clock text without throwing: each piece is parsed on its own, and
 * any failure gives an empty optional.
 */
#include "roster/src/edits/clock_text.hpp"

#include <cstdint>

namespace tessaryn::roster {
namespace {

// An unsigned 8-bit decimal number, as a text field of a time holds it.
std::optional<std::uint32_t> read_small_number(std::string_view piece) {
  // Only one sign is dropped, so "++8" fails at the second "+".
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Testing after each digit keeps the value at or below 2559 (255 * 10 + 9), so it cannot
    // overflow.
    if (value > 255) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<domain::TimeOfDay> parse_hh_mm(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view minute_text = text.substr(colon + 1);
  // For "08:30:15" this cuts "30:15" to "30"; without a second ":" the whole rest is kept.
  minute_text = minute_text.substr(0, minute_text.find(':'));
  const auto hour = read_small_number(text.substr(0, colon));
  const auto minute = read_small_number(minute_text);
  if (!hour || !minute) return std::nullopt;
  return domain::TimeOfDay::from_hms(*hour, *minute);
}

}  // namespace tessaryn::roster
