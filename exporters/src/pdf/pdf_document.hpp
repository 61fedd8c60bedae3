#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exporters/src/pdf/colours.hpp"

namespace tessaryn::exporters {

// A font embedded in one document.
struct PdfFontHandle {
  std::size_t index = 0;
};

// One glyph of a text run: the font's glyph id, the UTF-8 bytes it stands for and its x
// offset from the run's start in millimetres.
struct PositionedGlyph {
  unsigned glyph = 0;
  std::size_t byte_count = 0;
  double x_offset = 0;
};

// A PDF document of A4 landscape pages, written in memory, everything on a page drawn in one
// layer. Positions are millimetres from the bottom-left corner of the page, sizes and line
// widths points. Drawing never fails; a writer failure surfaces when the document is finished.
class PdfDocument {
 public:
  // A document with the title in its information dictionary, its first page and the name of
  // the one layer of every page.
  PdfDocument(std::string_view title, std::string_view layer_name);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Embeds a TrueType or OpenType font (also as WOFF) given by its bytes, which must outlive
  // the document; the message on failure.
  std::expected<PdfFontHandle, std::string> embed_font(std::span<const unsigned char> file);

  void new_page();
  void set_fill_colour(const Rgb& colour);
  void set_stroke_colour(const Rgb& colour);
  void set_line_width(double points);
  void fill_rectangle(double x0, double y0, double x1, double y1);
  void stroke_rectangle(double x0, double y0, double x1, double y1);
  void line(double x0, double y0, double x1, double y1);
  // Draws the glyphs in the fill colour, their baseline starting at (x, y). The text is the
  // glyphs' UTF-8 text, one glyph per character, so the PDF text reads back exactly.
  void show_glyphs(PdfFontHandle font, double size_points, double x, double y,
                   std::string_view text, std::span<const PositionedGlyph> glyphs);

  // The document's bytes, or the writer's message.
  std::expected<std::string, std::string> finish() &&;

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  std::string layer_name_;
  Rgb fill_;
  Rgb stroke_;
};

}  // namespace tessaryn::exporters
