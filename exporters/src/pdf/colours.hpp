#pragma once

#include <optional>
#include <string_view>

#include "exporters/src/schedule/schedule_page.hpp"

namespace tessaryn::exporters {

// An RGB colour, each component 0 to 1.
struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colours {
inline constexpr Rgb kInk{0.11, 0.106, 0.094};
inline constexpr Rgb kSecondaryInk{0.42, 0.408, 0.349};
inline constexpr Rgb kHeaderInk{0.227, 0.22, 0.2};
inline constexpr Rgb kMutedInk{0.58, 0.565, 0.498};
inline constexpr Rgb kAccent{0.184, 0.306, 0.659};
inline constexpr Rgb kBand{0.984, 0.98, 0.965};
inline constexpr Rgb kGrid{0.902, 0.886, 0.839};
inline constexpr Rgb kOverflowFill{0.9496, 0.9478, 0.9398};
}  // namespace colours

// The colour of a cell whose own colour is missing or unreadable.
Rgb fallback_colour(CellKind kind);

// A two-digit hexadecimal byte of either case.
std::optional<unsigned> parse_hex_byte(std::string_view digits);

// "#rrggbb", "#rgb" (each digit doubled) or "#rrggbbaa" (alpha ignored), the "#" optional.
std::optional<Rgb> parse_cell_colour(std::string_view text);

// The cell's own colour when it reads, else the fallback of its kind.
Rgb cell_colour(const ScheduleCell& cell);

// Each component of colour × weight + other × (1 − weight).
Rgb mix(const Rgb& colour, double weight, const Rgb& other);

}  // namespace tessaryn::exporters
