#pragma once

#include <string>
#include <string_view>

#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/src/fonts/font_role.hpp"

namespace tessaryn::exporters {

// The text to draw in at most max_mm at size_pt: the text itself when it fits, else its
// longest prefix that fits with "…" after it, trailing white space dropped; "…" alone when
// nothing fits beside it, and the empty text when max_mm is not above 0.
std::string fit_text(FontFaces& fonts, FontRole role, std::string_view text, double size_pt,
                     double max_mm);

}  // namespace tessaryn::exporters
