/*
 * Shortens a text by measuring it whole, then adding one code point at a time until the room left
 * beside the ellipsis is used up.
 */
#include "exporters/src/fonts/fit_text.hpp"

#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::exporters {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

std::string_view trim_end_white_space(std::string_view text) {
  const std::string_view trimmed = domain::trim_white_space(text);
  if (trimmed.empty()) return {};
  // Keeps leading white space, which trim_white_space removes too: for "  ab " the trimmed view
  // starts at 2 and is 2 long, so the first 4 bytes stay.
  return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

}  // namespace

std::string fit_text(FontFaces& fonts, FontRole role, std::string_view text, double size_pt,
                     double max_mm) {
  if (max_mm <= 0) return {};
  if (width_mm(fonts.text_width(role, text), size_pt) <= max_mm) return std::string(text);
  const double ellipsis = width_mm(fonts.text_width(role, kEllipsis), size_pt);
  if (max_mm <= ellipsis) return std::string(kEllipsis);

  const double room = max_mm - ellipsis;
  double used = 0;
  std::size_t kept = 0;
  while (kept < text.size()) {
    const domain::DecodedCodePoint decoded = domain::decode_code_point(text, kept);
    const double width =
        width_mm(fonts.text_width(role, text.substr(kept, decoded.length)), size_pt);
    if (used + width > room) break;
    used += width;
    // Advancing by whole code points keeps the cut from splitting a UTF-8 sequence.
    kept += decoded.length;
  }
  std::string fitted(trim_end_white_space(text.substr(0, kept)));
  fitted += kEllipsis;
  return fitted;
}

}  // namespace tessaryn::exporters
