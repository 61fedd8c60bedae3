/*
 * Maps each font role to the bytes and the name of a font linked into the program. The spans view
 * static arrays, so they stay valid for the whole run and have no owner to free them.
 */
#include "exporters/src/fonts/embedded_fonts.hpp"

#include <cstddef>

// Generated at build time from the fonts' npm packages.
namespace tessaryn::exporters {
// The arrays are declared without a bound, so sizeof cannot give their length here and each needs
// its size constant.
extern const unsigned char plex_sans_regular_woff[];
extern const std::size_t plex_sans_regular_woff_size;
extern const unsigned char plex_sans_semibold_woff[];
extern const std::size_t plex_sans_semibold_woff_size;
extern const unsigned char plex_mono_regular_woff[];
extern const std::size_t plex_mono_regular_woff_size;
}  // namespace tessaryn::exporters

namespace tessaryn::exporters {

std::span<const unsigned char> embedded_font_file(FontRole role) {
  switch (role) {
    case FontRole::regular:
      return {plex_sans_regular_woff, plex_sans_regular_woff_size};
    case FontRole::semibold:
      return {plex_sans_semibold_woff, plex_sans_semibold_woff_size};
    case FontRole::mono:
      break;
  }
  return {plex_mono_regular_woff, plex_mono_regular_woff_size};
}

FontFiles embedded_font_files() {
  // The order must match index_of, because FontFaces picks a role's file by that index.
  return {embedded_font_file(FontRole::regular), embedded_font_file(FontRole::semibold),
          embedded_font_file(FontRole::mono)};
}

std::string_view font_name(FontRole role) {
  switch (role) {
    case FontRole::regular:
      return "IBM Plex Sans Regular";
    case FontRole::semibold:
      return "IBM Plex Sans SemiBold";
    case FontRole::mono:
      break;
  }
  return "IBM Plex Mono Regular";
}

}  // namespace tessaryn::exporters
