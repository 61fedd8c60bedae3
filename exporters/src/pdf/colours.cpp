/*
 * Turns a cell's colour text into components from 0 to 1 and blends colours for tints and shades.
 * Text that does not parse yields no value on its way up from hex_digit, and cell_colour then
 * falls back to the colour of the cell's kind.
 */
#include "exporters/src/pdf/colours.hpp"

#include <string>

namespace tessaryn::exporters {

namespace {

std::optional<unsigned> hex_digit(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<unsigned>(digit - '0');
  if (digit >= 'a' && digit <= 'f') return static_cast<unsigned>(digit - 'a' + 10);
  if (digit >= 'A' && digit <= 'F') return static_cast<unsigned>(digit - 'A' + 10);
  return std::nullopt;
}

}  // namespace

Rgb fallback_colour(CellKind kind) {
  switch (kind) {
    case CellKind::lesson:
      return {0.184, 0.306, 0.659};
    case CellKind::elective:
      return {0.541, 0.416, 0.122};
    case CellKind::on_call:
    case CellKind::complementary:
      break;
  }
  return {0.58, 0.565, 0.498};
}

std::optional<unsigned> parse_hex_byte(std::string_view digits) {
  if (digits.size() != 2) return std::nullopt;
  auto high = hex_digit(digits[0]);
  auto low = hex_digit(digits[1]);
  if (!high || !low) return std::nullopt;
  // The first digit is the high one: "2f" gives 2 × 16 + 15 = 47.
  return *high * 16 + *low;
}

std::optional<Rgb> parse_cell_colour(std::string_view text) {
  // At most one "#" is removed, so "##fff" is left with four characters and is rejected by the
  // length test below.
  if (text.starts_with('#')) text.remove_prefix(1);
  std::string digits;
  if (text.size() == 3) {
    // Doubling turns "1af" into "11aaff", so both notations share the parsing below.
    for (char digit : text) digits.append(2, digit);
  } else if (text.size() == 6 || text.size() == 8) {
    digits = text.substr(0, 6);
  } else {
    return std::nullopt;
  }
  auto red = parse_hex_byte(std::string_view(digits).substr(0, 2));
  auto green = parse_hex_byte(std::string_view(digits).substr(2, 2));
  auto blue = parse_hex_byte(std::string_view(digits).substr(4, 2));
  if (!red || !green || !blue) return std::nullopt;
  return Rgb{*red / 255.0, *green / 255.0, *blue / 255.0};
}

Rgb cell_colour(const ScheduleCell& cell) {
  if (cell.color) {
    if (auto colour = parse_cell_colour(*cell.color)) return *colour;
  }
  return fallback_colour(cell.kind);
}

// Weight 1 gives the first colour and 0 the other; a red of 0.184 at weight 0.14 over white
// becomes 0.184 × 0.14 + 0.86, about 0.886.
Rgb mix(const Rgb& colour, double weight, const Rgb& other) {
  const double rest = 1 - weight;
  return {colour.red * weight + other.red * rest, colour.green * weight + other.green * rest,
          colour.blue * weight + other.blue * rest};
}

}  // namespace tessaryn::exporters
