#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaryn::exporters {

// The longest name, in bytes, that safe_file_name gives; with a " (n)" and ".pdf" after it a
// name stays below the 255 bytes that common file systems take.
inline constexpr std::size_t kMaxSafeNameBytes = 200;

// A name for one file or folder: `"` `*` `/` `:` `<` `>` `?` `\` `|` and control characters
// become "-" (control white space inside the name a space), white space and "." are trimmed
// at both ends, the name is cut to kMaxSafeNameBytes on a character boundary, and an empty
// result is "untitled". The result never names "." or "..", a parent or a path.
std::string safe_file_name(std::string_view text);

}  // namespace tessaryn::exporters
