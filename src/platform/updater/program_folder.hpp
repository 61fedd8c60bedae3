#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace tessaryn::app {

// Whether this user may replace `folder`: write both it and the folder that holds it.
std::expected<void, std::string> check_folder_replaceable(const std::filesystem::path& folder);

// A new empty folder beside `folder` (same parent, hidden name), with `folder`'s permissions.
std::expected<std::filesystem::path, std::string> make_sibling_folder(
    const std::filesystem::path& folder, std::string_view purpose);

// Flushes what was written under `folder` to the device.
std::expected<void, std::string> flush_folder_tree(const std::filesystem::path& folder);

// Beside `folder`: where a replacement keeps its former contents (".NAME.previous"), and where
// the replacement waits while its entries move in one by one (".NAME.incoming").
std::filesystem::path previous_folder_of(const std::filesystem::path& folder);
std::filesystem::path incoming_folder_of(const std::filesystem::path& folder);

// The two renames a replacement is made of (tests interrupt them part-way).
struct FolderMoves {
  // Exchanges two paths in one step; fails with EINVAL or ENOSYS where the file system cannot.
  std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)>
      exchange;
  // Renames the first path to the second, replacing a file there.
  std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)>
      rename;
};

// renameat2 with RENAME_EXCHANGE, and rename.
FolderMoves system_folder_moves();

// Puts the contents of `replacement` at `folder` (on the same file system); `folder`'s former
// contents end up at previous_folder_of(folder), which is not there before unless it is
// `replacement` itself (putting the former contents back). In one exchange where the file
// system allows it; elsewhere the entries move in one by one and `program` last, renamed over
// the old one: `folder/program` is a whole program, old or new, at every step, and
// finish_interrupted_replacement completes a move that was cut short.
std::expected<void, std::string> replace_folder(const std::filesystem::path& folder,
                                                const std::filesystem::path& replacement,
                                                std::string_view program,
                                                const FolderMoves& moves);

// Completes a replacement whose entries were moving in when it was cut short (its incoming
// folder is there). True when its program had not moved in yet: the program that runs is then
// the one it replaced.
std::expected<bool, std::string> finish_interrupted_replacement(
    const std::filesystem::path& folder, std::string_view program, const FolderMoves& moves);

}  // namespace tessaryn::app
