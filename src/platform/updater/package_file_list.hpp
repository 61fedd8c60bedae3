#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tessaryn::app {

// Every package carries at its top the list of what it holds: one path a line, relative to
// the package's top, for every file and folder in it (a folder may end in "/"; the list need
// not name itself). A folder that holds such a list, and nothing the list does not name, is a
// program folder of our own, which an update may replace.
inline constexpr std::string_view kPackageFileList = "tessaryn.files";

// Nothing when `folder` is such a folder, which may also hold the files `also_allowed` names
// at its top; else what disqualifies it, as a phrase to follow "it": "has no tessaryn.files"
// or "holds other-tool, which its tessaryn.files does not list".
std::expected<void, std::string> check_listed_folder(
    const std::filesystem::path& folder, std::span<const std::string_view> also_allowed = {});

// Nothing when everything the file list of `folder` names is there; else what is missing, as a
// phrase to follow "it": "lacks licenses/OFL.txt, which its tessaryn.files lists".
std::expected<void, std::string> check_listed_paths_present(const std::filesystem::path& folder);

}  // namespace tessaryn::app
