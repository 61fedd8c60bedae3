/*
 * Reads a loosely typed hour and minute by cutting the text at its first two colons and checking
 * each piece as a small number, so "7:5:99" gives 07:05.
 */
#include "domain/src/values/parse_hh_mm.hpp"

#include <cstdint>

namespace tessaryn::domain {
namespace {

// An unsigned 8-bit decimal number: digits after an optional "+", nothing else.
std::optional<std::uint32_t> read_small_number(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Checking after each digit stops a long run early: value never passes 2559 (255 * 10 + 9), so
    // the 32-bit sum cannot wrap round into range. Leading zeros cost nothing, and "007" reads as
    // 7.
    if (value > 255) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<TimeOfDay> parse_hh_mm(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view minute_piece = text.substr(colon + 1);
  if (const std::size_t second_colon = minute_piece.find(':');
      second_colon != std::string_view::npos) {
    minute_piece = minute_piece.substr(0, second_colon);
  }
  const auto hour = read_small_number(text.substr(0, colon));
  const auto minute = read_small_number(minute_piece);
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return TimeOfDay::from_hms(*hour, *minute);
}

}  // namespace tessaryn::domain
