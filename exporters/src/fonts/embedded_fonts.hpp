#pragma once

#include <array>
#include <span>
#include <string_view>

#include "exporters/src/fonts/font_role.hpp"

namespace tessaryn::exporters {

// The font files carried inside the program (IBM Plex Sans Regular and SemiBold, IBM Plex
// Mono Regular, as WOFF), for each role.
std::span<const unsigned char> embedded_font_file(FontRole role);

// The font files of the three roles, in role order.
using FontFiles = std::array<std::span<const unsigned char>, 3>;
FontFiles embedded_font_files();

// A short name of the role's font for messages.
std::string_view font_name(FontRole role);

}  // namespace tessaryn::exporters
