/*
 * Measures, fits and draws text in the fonts of one PDF document. embed_fonts runs first, and draw
 * picks its handles by role. Measuring and drawing both take their widths from the same font
 * faces.
 */
#include "exporters/src/pdf/text_drawing.hpp"

#include <vector>

#include "domain/src/values/unicode_text.hpp"
#include "exporters/src/fonts/fit_text.hpp"

namespace tessaryn::exporters {

std::expected<EmbeddedFonts, std::string> embed_fonts(PdfDocument& document,
                                                      const FontFaces& fonts) {
  EmbeddedFonts embedded;
  for (FontRole role : kFontRoles) {
    auto handle = document.embed_font(fonts.files()[index_of(role)]);
    if (!handle) {
      return std::unexpected(std::string(font_name(role)) + ": " + handle.error());
    }
    // Stored by role index, so a lookup does not depend on the order of kFontRoles.
    embedded[index_of(role)] = *handle;
  }
  return embedded;
}

double TextDrawing::width_mm(FontRole role, std::string_view text, double size_pt) {
  return exporters::width_mm(fonts_.text_width(role, text), size_pt);
}

std::string TextDrawing::fit(FontRole role, std::string_view text, double size_pt, double max_mm) {
  return fit_text(fonts_, role, text, size_pt, max_mm);
}

void TextDrawing::draw(FontRole role, std::string_view text, double size_pt, const Rgb& colour,
                       double x, double y) {
  // Ill-formed bytes become U+FFFD so the PDF text stays valid UTF-8.
  std::string valid_text;
  std::vector<PositionedGlyph> glyphs;
  double offset_em = 0;
  // Each pass takes one code point and yields one glyph; the loop relies on decoded.length being
  // at least 1.
  for (std::size_t at = 0; at < text.size();) {
    const domain::DecodedCodePoint decoded = domain::decode_code_point(text, at);
    // The byte count is measured in valid_text, not in the input: one ill-formed byte becomes the
    // three bytes of U+FFFD, and show_glyphs needs counts that add up to the text it receives.
    const std::size_t before = valid_text.size();
    domain::append_utf8(valid_text, decoded.value);
    glyphs.push_back({.glyph = fonts_.glyph_index(role, decoded.value),
                      .byte_count = valid_text.size() - before,
                      .x_offset = exporters::width_mm(offset_em, size_pt)});
    // Added after the glyph is placed, so advances of 0.5 and 0.6 em put three glyphs at 0, 0.5
    // and 1.1 em.
    offset_em += fonts_.glyph_advance(role, decoded.value);
    at += decoded.length;
  }
  document_.set_fill_colour(colour);
  document_.show_glyphs(embedded_[index_of(role)], size_pt, x, y, valid_text, glyphs);
}

void TextDrawing::draw_centred(FontRole role, std::string_view text, double size_pt,
                               const Rgb& colour, double centre_x, double y, double max_mm) {
  // Fitted before it is measured, as the start depends on the final width: 30 mm centred on 100
  // starts at 85.
  const std::string fitted = fit(role, text, size_pt, max_mm);
  draw(role, fitted, size_pt, colour, centre_x - width_mm(role, fitted, size_pt) / 2, y);
}

}  // namespace tessaryn::exporters
