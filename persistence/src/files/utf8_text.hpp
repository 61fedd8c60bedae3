#pragma once

#include <string_view>

namespace tessaryn::persistence {

bool is_valid_utf8(std::string_view bytes);

// True when the valid UTF-8 text is empty or holds only characters with the Unicode
// White_Space property.
bool is_blank(std::string_view text);

}  // namespace tessaryn::persistence
