#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>

#include "domain/src/values/domain_error.hpp"

namespace tessaryn::domain {

// The display colour of a subject or complementary activity: three 8-bit channels.
struct SubjectColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend constexpr auto operator<=>(const SubjectColor&, const SubjectColor&) = default;
  friend constexpr bool operator==(const SubjectColor&, const SubjectColor&) = default;
};

// The default palette, in the order defaults are taken from it.
inline constexpr std::array<SubjectColor, 12> subject_colour_palette = {{
    {0x2f, 0x4e, 0xa8},
    {0x08, 0x91, 0xb2},
    {0x05, 0x96, 0x69},
    {0x6b, 0x9e, 0x3e},
    {0xc4, 0x6d, 0x2b},
    {0xd9, 0x4b, 0x3a},
    {0x8b, 0x5c, 0xf6},
    {0xd9, 0x46, 0xa6},
    {0x7c, 0x3a, 0xed},
    {0xea, 0x58, 0x0c},
    {0x8a, 0x6a, 0x1f},
    {0x64, 0x74, 0x8b},
}};

// The colour derived for index i when the palette is used up: HSL with hue i * 137.508
// degrees, saturation 55 % and lightness 45 %.
SubjectColor derived_color(std::uint32_t index);

// The first palette colour not in use, else the first derived colour not in use; when every
// colour of a full cycle of derived hues is taken too, the first palette colour.
SubjectColor pick_default_color(const std::set<SubjectColor>& in_use);

// Reads "#" and six hex digits of either case, white space around it allowed.
std::expected<SubjectColor, DomainError> parse_color(std::string_view text);

// "#" and six lower-case hex digits.
std::string color_to_hex(SubjectColor color);

}  // namespace tessaryn::domain
