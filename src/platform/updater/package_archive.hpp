#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaryn::app {

// Unpacks a package (a gzip-compressed tar archive of the program folder's contents) into the
// empty folder `target`. Only folders and regular files, with relative paths that stay inside
// `target`; anything else refuses the whole package.
std::expected<void, std::string> unpack_package(std::string_view package,
                                                const std::filesystem::path& target);

}  // namespace tessaryn::app
