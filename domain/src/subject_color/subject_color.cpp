/*
 * Supplies display colours in two ways: it picks an unused default, and it converts between text
 * and three 8-bit channels. A default comes from the fixed palette first and then from hues
 * computed by index, so the same set of used colours gives the same pick. The two text functions
 * are inverses, as color_to_hex writes a form that parse_color accepts.
 */
#include "domain/src/subject_color/subject_color.hpp"

#include <cmath>

#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::domain {
namespace {

// The derived hues advance by 137.508 degrees, so they return to the start after 30000 steps
// (137508 * 30000 is a multiple of 360000); trying more would find nothing new.
constexpr std::uint32_t kDerivedHueCycle = 30'000;

// The value 0 to 15 of a hex digit, or -1, which makes parse_color refuse the text.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint8_t to_channel(double value) {
  const double scaled = std::round(value * 255.0);  // halves away from zero
  if (scaled <= 0.0) return 0;
  if (scaled >= 255.0) return 255;
  return static_cast<std::uint8_t>(scaled);
}

}  // namespace

SubjectColor derived_color(std::uint32_t index) {
  // With lightness L = 0.45 and saturation S = 0.55, chroma is (1 - |2L - 1|) * S = 0.495 and the
  // offset is L - chroma / 2 = 0.2025.
  constexpr double kChroma = 0.495;
  constexpr double kLightnessOffset = 0.2025;
  const double hue = std::fmod(static_cast<double>(index) * 137.508, 360.0);
  const double sector_position = hue / 60.0;
  // Index 0 has hue 0 and sector 0, so red ends at 0.6975 and the others at 0.2025, which gives
  // #b23434.
  const int sector = static_cast<int>(sector_position);
  const double x = kChroma * (1.0 - std::fabs(std::fmod(sector_position, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0:
      r = kChroma, g = x;
      break;
    case 1:
      r = x, g = kChroma;
      break;
    case 2:
      g = kChroma, b = x;
      break;
    case 3:
      g = x, b = kChroma;
      break;
    case 4:
      r = x, b = kChroma;
      break;
    default:
      r = kChroma, b = x;
      break;
  }
  return SubjectColor{to_channel(r + kLightnessOffset), to_channel(g + kLightnessOffset),
                      to_channel(b + kLightnessOffset)};
}

SubjectColor pick_default_color(const std::set<SubjectColor>& in_use) {
  for (const SubjectColor& color : subject_colour_palette) {
    if (!in_use.contains(color)) return color;
  }
  for (std::uint32_t index = 0; index < kDerivedHueCycle; ++index) {
    const SubjectColor color = derived_color(index);
    if (!in_use.contains(color)) return color;
  }
  return subject_colour_palette.front();
}

std::expected<SubjectColor, DomainError> parse_color(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  // The length test comes first: it makes front() and the indexes 1 to 6 below valid.
  if (trimmed.size() != 7 || trimmed.front() != '#') {
    return domain_error(DomainError::Kind::InvalidSubjectColor);
  }
  std::uint8_t channels[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const int high = hex_digit(trimmed[1 + 2 * i]);
    const int low = hex_digit(trimmed[2 + 2 * i]);
    if (high < 0 || low < 0) return domain_error(DomainError::Kind::InvalidSubjectColor);
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return SubjectColor{channels[0], channels[1], channels[2]};
}

std::string color_to_hex(SubjectColor color) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t channel : {color.red, color.green, color.blue}) {
    // Two digits even for a channel below 16, so 8 gives 08 and the text keeps its seven
    // characters.
    text.push_back(kDigits[channel >> 4]);
    text.push_back(kDigits[channel & 0x0F]);
  }
  return text;
}

}  // namespace tessaryn::domain
