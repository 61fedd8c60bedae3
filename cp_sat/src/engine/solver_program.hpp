#pragma once

// Where the clasp program is.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaryn::cp_sat::engine {

// clasp beside the executable first, then in the absolute directories of PATH.
std::expected<std::filesystem::path, std::string> locate_clasp(
    std::string_view path_variable, const std::filesystem::path& executable_directory);
std::expected<std::filesystem::path, std::string> locate_clasp();

}  // namespace tessaryn::cp_sat::engine
