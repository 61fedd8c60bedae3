#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

#include "exporters/src/fonts/embedded_fonts.hpp"
#include "exporters/src/fonts/font_role.hpp"

namespace tessaryn::exporters {

// The parsed fonts of the three roles with a cache of advances per role. One export owns one
// and uses it from one thread, so every advance is read from the font at most once per export.
class FontFaces {
 public:
  // The fonts carried in the program.
  FontFaces();
  // Other font files, one per role; a file that does not parse measures every character 0.5 em.
  explicit FontFaces(FontFiles files);
  ~FontFaces();
  FontFaces(FontFaces&&) noexcept;
  FontFaces& operator=(FontFaces&&) noexcept;

  bool parsed(FontRole role) const;
  const FontFiles& files() const { return files_; }

  // The advance of a character in em; 0.5 when the font does not map it or did not parse.
  double glyph_advance(FontRole role, char32_t character);
  // The width of a UTF-8 text in em, without kerning; 0.5 em per character for a font that
  // did not parse.
  double text_width(FontRole role, std::string_view text);
  // The font's glyph of a character; 0 (the missing glyph) when it has none.
  unsigned glyph_index(FontRole role, char32_t character) const;

 private:
  struct Parsed;

  FontFiles files_;
  std::unique_ptr<Parsed> parsed_;
  std::array<std::unordered_map<char32_t, double>, 3> advance_cache_;
};

// A text's width in millimetres at a size in points.
double width_mm(double width_em, double size_pt);

}  // namespace tessaryn::exporters
