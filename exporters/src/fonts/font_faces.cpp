/*
 * Measures text with FreeType: a UTF-8 text is decoded one code point at a time, each advance
 * comes from a per-role cache or the parsed face, and width_mm turns the sum in em into
 * millimetres. A role whose file fails to parse keeps a null face, which is tested before FreeType
 * is asked about a character.
 */
#include "exporters/src/fonts/font_faces.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::exporters {

namespace {

constexpr double kUnmappedAdvance = 0.5;
constexpr double kMillimetresPerPoint = 0.352778;

}  // namespace

struct FontFaces::Parsed {
  FT_Library library = nullptr;
  std::array<FT_Face, 3> faces{};
  std::array<double, 3> units_per_em{1000, 1000, 1000};

  explicit Parsed(const FontFiles& files) {
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      return;
    }
    for (FontRole role : kFontRoles) {
      const auto& file = files[index_of(role)];
      FT_Face face = nullptr;
      // FreeType reads from these bytes for as long as the face lives and does not copy them, so
      // the caller's font data must outlive this object.
      if (FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) !=
          0) {
        continue;
      }
      faces[index_of(role)] = face;
      // A font without scalable outlines reports 0 here; keeping 1000 avoids a division by zero in
      // glyph_advance.
      if (face->units_per_EM != 0) units_per_em[index_of(role)] = face->units_per_EM;
    }
  }
  ~Parsed() {
    // Faces go before the library, since FT_Done_FreeType also destroys the faces still open and
    // would leave these pointers dangling.
    for (FT_Face face : faces) {
      if (face != nullptr) FT_Done_Face(face);
    }
    if (library != nullptr) FT_Done_FreeType(library);
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
};

FontFaces::FontFaces() : FontFaces(embedded_font_files()) {}

FontFaces::FontFaces(FontFiles files) : files_(files), parsed_(std::make_unique<Parsed>(files_)) {}

// Defaulted here and not in the header because unique_ptr needs the complete Parsed to delete it.
// A moved-from object has a null parsed_ and must not be measured with.
FontFaces::~FontFaces() = default;
FontFaces::FontFaces(FontFaces&&) noexcept = default;
FontFaces& FontFaces::operator=(FontFaces&&) noexcept = default;

bool FontFaces::parsed(FontRole role) const { return parsed_->faces[index_of(role)] != nullptr; }

unsigned FontFaces::glyph_index(FontRole role, char32_t character) const {
  FT_Face face = parsed_->faces[index_of(role)];
  if (face == nullptr) return 0;
  return FT_Get_Char_Index(face, character);
}

double FontFaces::glyph_advance(FontRole role, char32_t character) {
  auto& cache = advance_cache_[index_of(role)];
  if (auto cached = cache.find(character); cached != cache.end()) return cached->second;

  double advance = kUnmappedAdvance;
  FT_Face face = parsed_->faces[index_of(role)];
  if (face != nullptr) {
    FT_UInt glyph = FT_Get_Char_Index(face, character);
    FT_Fixed units = 0;
    // Without scaling the advance comes in font units, so 600 units in a font of 1000 per em give
    // 0.6 em.
    if (glyph != 0 && FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) == 0) {
      advance = static_cast<double>(units) / parsed_->units_per_em[index_of(role)];
    }
  }
  // The fallback is cached as well, so an unmapped character is looked up once.
  cache.emplace(character, advance);
  return advance;
}

double FontFaces::text_width(FontRole role, std::string_view text) {
  double width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const domain::DecodedCodePoint decoded = domain::decode_code_point(text, at);
    width += glyph_advance(role, decoded.value);
    at += decoded.length;
  }
  return width;
}

double width_mm(double width_em, double size_pt) {
  return width_em * size_pt * kMillimetresPerPoint;
}

}  // namespace tessaryn::exporters
