#pragma once

#include <array>
#include <expected>
#include <string>
#include <string_view>

#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/src/fonts/font_role.hpp"
#include "exporters/src/pdf/colours.hpp"
#include "exporters/src/pdf/pdf_document.hpp"

namespace tessaryn::exporters {

// The three fonts embedded in one document, in role order.
using EmbeddedFonts = std::array<PdfFontHandle, 3>;

// Embeds the fonts of regular, semibold and mono, in that order; the writer's message on failure.
std::expected<EmbeddedFonts, std::string> embed_fonts(PdfDocument& document,
                                                      const FontFaces& fonts);

// Draws measured texts on one document: every glyph sits at the sum of the advances before
// it, without kerning, ligatures or shaping.
class TextDrawing {
 public:
  TextDrawing(PdfDocument& document, FontFaces& fonts, const EmbeddedFonts& embedded)
      : document_(document), fonts_(fonts), embedded_(embedded) {}

  double width_mm(FontRole role, std::string_view text, double size_pt);
  std::string fit(FontRole role, std::string_view text, double size_pt, double max_mm);

  // The text's baseline starts at (x, y).
  void draw(FontRole role, std::string_view text, double size_pt, const Rgb& colour, double x,
            double y);
  // The text fitted to max_mm, centred on x.
  void draw_centred(FontRole role, std::string_view text, double size_pt, const Rgb& colour,
                    double centre_x, double y, double max_mm);

 private:
  PdfDocument& document_;
  FontFaces& fonts_;
  const EmbeddedFonts& embedded_;
};

}  // namespace tessaryn::exporters
