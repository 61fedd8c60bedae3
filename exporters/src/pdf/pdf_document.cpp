/*
 * Turns drawing calls in millimetres into a PDF held in memory, with cairo writing the pages and
 * FreeType reading the fonts. The constructor opens a cairo surface that streams into a string;
 * embed_font returns handles that index the surface's font list, and the drawing calls convert
 * their coordinates and paint with the stored fill or stroke colour. cairo remembers a drawing
 * error in its context, so the drawing calls check nothing and finish() reports it. finish() must
 * come last: it closes the surface, which completes the bytes, and then has the pages put in the
 * named layer.
 */
#include "exporters/src/pdf/pdf_document.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "exporters/src/pdf/optional_content_layer.hpp"
#include "exporters/src/pdf/page_geometry.hpp"

namespace tessaryn::exporters {

namespace {

using namespace page_geometry;

double to_x(double x) { return x * kPointsPerMillimetre; }
// Positions count up from the bottom edge, while cairo's y grows downwards from the top, so y is
// subtracted from the page height: y = 0 lands on kPageHeightPoints, the bottom edge.
double to_y(double y) { return kPageHeightPoints - y * kPointsPerMillimetre; }

// cairo hands over its output piece by piece and in order. The closure is the bytes string of
// Surface, which must stay at one address until the surface is finished.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Each cairo font face has its own FreeType library and face, released by cairo together
// with the font face, which cairo may keep cached after the document is gone.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library and so goes first. A null member marks a step that did not
  // succeed and has nothing to free.
  ~FreeTypeFace() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

void release_freetype_face(void* data) { delete static_cast<FreeTypeFace*>(data); }

cairo_user_data_key_t* freetype_face_key() {
  // Identifies the user data by address only.
  static cairo_user_data_key_t key;
  return &key;
}

std::string freetype_message(FT_Error error) {
  // FT_Error_String gives null when FreeType is built without its error texts; the number is
  // reported then.
  const char* text = FT_Error_String(error);
  return "cannot read the font: " +
         (text != nullptr ? std::string(text) : "FreeType error " + std::to_string(error));
}

}  // namespace

struct PdfDocument::Surface {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
  std::vector<cairo_font_face_t*> fonts;

  // The context may already be null after finish(). Destroying a surface that was not finished
  // finishes it, which can still append to bytes; that works because members are destroyed after
  // this body.
  ~Surface() {
    if (context != nullptr) cairo_destroy(context);
    if (surface != nullptr) cairo_surface_destroy(surface);
    for (cairo_font_face_t* font : fonts) cairo_font_face_destroy(font);
  }
};

PdfDocument::PdfDocument(std::string_view title, std::string_view layer_name)
    : surface_(std::make_unique<Surface>()), layer_name_(layer_name) {
  // The callback keeps the address of bytes, which stays put because Surface lives on the heap.
  surface_->surface = cairo_pdf_surface_create_for_stream(append_to_string, &surface_->bytes,
                                                          kPageWidthPoints, kPageHeightPoints);
  // From 1.5 on, cairo marks a glyph drawn for several characters (the missing glyph) with the
  // characters it stands for each time, so the text reads back as written.
  cairo_pdf_surface_restrict_to_version(surface_->surface, CAIRO_PDF_VERSION_1_5);
  // A string_view need not end in a null character, which cairo expects, so the title is copied.
  const std::string title_text(title);
  cairo_pdf_surface_set_metadata(surface_->surface, CAIRO_PDF_METADATA_TITLE, title_text.c_str());
  surface_->context = cairo_create(surface_->surface);

  // Without hinting, glyph shapes and metrics are not rounded to a pixel grid, so they scale
  // evenly with the size and agree with positions computed in millimetres.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(surface_->context, options);
  cairo_font_options_destroy(options);
}

PdfDocument::~PdfDocument() = default;

// The holder owns the FreeType objects until the font face takes them over, so each early return
// before that frees them.
std::expected<PdfFontHandle, std::string> PdfDocument::embed_font(
    std::span<const unsigned char> file) {
  auto holder = std::make_unique<FreeTypeFace>();
  if (FT_Error error = FT_Init_FreeType(&holder->library); error != 0) {
    // A failed start leaves no library to release, so the pointer is cleared before the holder's
    // destructor looks at it.
    holder->library = nullptr;
    return std::unexpected(freetype_message(error));
  }
  // FreeType reads the font from the caller's memory instead of copying it. Index 0 picks the
  // first face in the file.
  if (FT_Error error = FT_New_Memory_Face(holder->library, file.data(),
                                          static_cast<FT_Long>(file.size()), 0, &holder->face);
      error != 0) {
    holder->face = nullptr;
    return std::unexpected(freetype_message(error));
  }
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(holder->face, FT_LOAD_NO_HINTING);
  // cairo reports failure through the status of the object it returns, not through a null pointer.
  if (cairo_status_t status = cairo_font_face_status(font); status != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font);
    return std::unexpected(std::string(cairo_status_to_string(status)));
  }
  // Ties the FreeType objects to the font face. If this fails, cairo has not taken the holder,
  // which still frees them here.
  if (cairo_status_t status = cairo_font_face_set_user_data(font, freetype_face_key(), holder.get(),
                                                            release_freetype_face);
      status != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font);
    return std::unexpected(std::string(cairo_status_to_string(status)));
  }
  holder.release();  // now owned by the font face
  surface_->fonts.push_back(font);
  return PdfFontHandle{surface_->fonts.size() - 1};
}

// Ends the current page and starts a blank one. The last page needs no call, since finishing the
// surface writes it out.
void PdfDocument::new_page() { cairo_show_page(surface_->context); }

// Colours are stored rather than set at once because a cairo context has a single source colour
// for both filling and stroking; each drawing call sets the one it needs.
void PdfDocument::set_fill_colour(const Rgb& colour) { fill_ = colour; }
void PdfDocument::set_stroke_colour(const Rgb& colour) { stroke_ = colour; }
void PdfDocument::set_line_width(double points) { cairo_set_line_width(surface_->context, points); }

void PdfDocument::fill_rectangle(double x0, double y0, double x1, double y1) {
  cairo_t* cr = surface_->context;
  cairo_set_source_rgb(cr, fill_.red, fill_.green, fill_.blue);
  // After the flip the upper edge y1 has the smaller cairo y, so it gives the origin. With y0 = 10
  // and y1 = 30 the height is 20 mm in points, positive as long as y1 is above y0.
  cairo_rectangle(cr, to_x(x0), to_y(y1), to_x(x1) - to_x(x0), to_y(y0) - to_y(y1));
  cairo_fill(cr);
}

void PdfDocument::stroke_rectangle(double x0, double y0, double x1, double y1) {
  cairo_t* cr = surface_->context;
  cairo_set_source_rgb(cr, stroke_.red, stroke_.green, stroke_.blue);
  cairo_rectangle(cr, to_x(x0), to_y(y1), to_x(x1) - to_x(x0), to_y(y0) - to_y(y1));
  cairo_stroke(cr);
}

void PdfDocument::line(double x0, double y0, double x1, double y1) {
  cairo_t* cr = surface_->context;
  cairo_set_source_rgb(cr, stroke_.red, stroke_.green, stroke_.blue);
  cairo_move_to(cr, to_x(x0), to_y(y0));
  cairo_line_to(cr, to_x(x1), to_y(y1));
  cairo_stroke(cr);
}

void PdfDocument::show_glyphs(PdfFontHandle font, double size_points, double x, double y,
                              std::string_view text, std::span<const PositionedGlyph> glyphs) {
  // An empty run or an unknown handle draws nothing and is not reported as an error.
  if (glyphs.empty() || font.index >= surface_->fonts.size()) return;
  cairo_t* cr = surface_->context;
  cairo_set_source_rgb(cr, fill_.red, fill_.green, fill_.blue);
  cairo_set_font_face(cr, surface_->fonts[font.index]);
  cairo_set_font_size(cr, size_points);

  std::vector<cairo_glyph_t> placed;
  std::vector<cairo_text_cluster_t> clusters;
  placed.reserve(glyphs.size());
  clusters.reserve(glyphs.size());
  for (const PositionedGlyph& glyph : glyphs) {
    placed.push_back({glyph.glyph, to_x(x + glyph.x_offset), to_y(y)});
    // Each cluster ties one glyph to its UTF-8 bytes, so "é" gives {2, 1}. The byte counts must
    // add up to text.size(), or cairo records an error that surfaces in finish().
    clusters.push_back({static_cast<int>(glyph.byte_count), 1});
  }
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), placed.data(),
                         static_cast<int>(placed.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

std::expected<std::string, std::string> PdfDocument::finish() && {
  // Read before the context is destroyed, since a drawing error is kept there and the surface need
  // not show it.
  const cairo_status_t drawing = cairo_status(surface_->context);
  cairo_destroy(surface_->context);
  // Keeps ~Surface from destroying the context a second time.
  surface_->context = nullptr;
  // Writes the rest of the PDF through append_to_string; until then bytes is incomplete.
  cairo_surface_finish(surface_->surface);
  const cairo_status_t status =
      drawing != CAIRO_STATUS_SUCCESS ? drawing : cairo_surface_status(surface_->surface);
  if (status != CAIRO_STATUS_SUCCESS)
    return std::unexpected(std::string(cairo_status_to_string(status)));
  // cairo has no optional content: the layer is added to what it wrote.
  return put_pages_in_layer(surface_->bytes, layer_name_);
}

}  // namespace tessaryn::exporters
