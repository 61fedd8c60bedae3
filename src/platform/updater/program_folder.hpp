#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace tessaryn::app {

// Whether this user may replace `folder`: write both it and the folder that holds it.
std::expected<void, std::string> check_folder_replaceable(const std::filesystem::path& folder);

// A new empty folder beside `folder` (same parent, hidden name), with `folder`'s permissions.
std::expected<std::filesystem::path, std::string> make_sibling_folder(
    const std::filesystem::path& folder, std::string_view purpose);

// Flushes what was written under `folder` to the device.
std::expected<void, std::string> flush_folder_tree(const std::filesystem::path& folder);

// Puts `replacement` in place of `folder` in one step where the system allows it; afterwards
// `replacement` names what was `folder`. Both must be on one file system.
std::expected<void, std::string> swap_folders(const std::filesystem::path& folder,
                                              const std::filesystem::path& replacement);

}  // namespace tessaryn::app
