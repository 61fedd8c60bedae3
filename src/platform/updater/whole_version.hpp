#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tessaryn::app {

// Nothing when `folder` holds a whole version of the program: what its file list names and
// nothing else (beside the files `also_allowed` names), and `program` a regular file this
// user may run. Else why not, as a phrase to follow "it" ("holds no tessaryn").
std::expected<void, std::string> check_whole_version(
    const std::filesystem::path& folder, std::string_view program,
    std::span<const std::string_view> also_allowed = {});

}  // namespace tessaryn::app
