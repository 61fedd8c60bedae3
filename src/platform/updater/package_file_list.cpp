/*
 * Compares a program folder with the file list at its top, in either direction: nothing in the
 * folder that is unlisted, or nothing listed that is absent. Both checks take their set of paths
 * from listed_paths and stop at the first mismatch. Errors are phrases without a subject, for the
 * caller to complete.
 */
#include "src/platform/updater/package_file_list.hpp"

#include <fstream>
#include <set>
#include <system_error>

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;

// A list longer than this is not one of ours.
constexpr std::uintmax_t kMaxListBytes = 1 << 20;

// The listed paths and every folder above them, normalised ("a/b", never "a/b/" or "./a").
std::expected<std::set<fs::path>, std::string> listed_paths(const fs::path& list_file) {
  std::error_code error;
  // symlink_status does not follow links, so a list that is a symbolic link is refused.
  if (!fs::is_regular_file(fs::symlink_status(list_file, error))) {
    return std::unexpected("has no " + std::string(kPackageFileList));
  }
  if (fs::file_size(list_file, error) > kMaxListBytes || error) {
    return std::unexpected("has a " + std::string(kPackageFileList) + " that is not a file list");
  }
  std::ifstream in(list_file, std::ios::binary);
  std::set<fs::path> listed;
  std::string line;
  while (std::getline(in, line)) {
    if (line.ends_with('\r')) line.pop_back();
    // "licenses/OFL.txt" adds itself and then "licenses". "a/b/" has no file name, so its parent
    // "a/b" is taken first. Empty lines, "." and absolute paths add nothing.
    fs::path path = fs::path(line).lexically_normal();
    if (!path.empty() && !path.has_filename()) path = path.parent_path();
    for (; !path.empty() && path != "." && path.is_relative(); path = path.parent_path()) {
      listed.insert(path);
    }
  }
  // getline stops the same way at the end of the file and on a read error; without this a partly
  // read list would pass as complete.
  if (in.bad())
    return std::unexpected("has a " + std::string(kPackageFileList) + " that cannot be read");
  listed.insert(fs::path(kPackageFileList));
  return listed;
}

}  // namespace

std::expected<void, std::string> check_listed_folder(
    const fs::path& folder, std::span<const std::string_view> also_allowed) {
  auto listed = listed_paths(folder / kPackageFileList);
  if (!listed) return std::unexpected(listed.error());
  // These are compared with paths relative to the folder, so a plain name allows an entry at the
  // top and not one deeper down.
  for (const std::string_view name : also_allowed) listed->insert(fs::path(name));
  std::error_code error;
  // An entry that is not listed ends the walk before anything below it is read.
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path relative = entry->path().lexically_relative(folder);
    // Only names are compared, not whether a listed path is a file or a folder. The walk does not
    // enter symbolic links to folders; the link itself must be listed.
    if (!listed->contains(relative)) {
      return std::unexpected("holds " + relative.generic_string() + ", which its " +
                             std::string(kPackageFileList) + " does not list");
    }
  }
  // An error also ends the loop above, so a folder that was read in part must not count as
  // checked.
  if (error) return std::unexpected("cannot be read: " + error.message());
  return {};
}

std::expected<void, std::string> check_listed_paths_present(const fs::path& folder) {
  auto listed = listed_paths(folder / kPackageFileList);
  if (!listed) return std::unexpected(listed.error());
  for (const fs::path& path : *listed) {
    std::error_code error;
    // A dangling symbolic link counts as present, while a path whose status cannot be read counts
    // as missing.
    if (!fs::exists(fs::symlink_status(folder / path, error))) {
      return std::unexpected("lacks " + path.generic_string() + ", which its " +
                             std::string(kPackageFileList) + " lists");
    }
  }
  return {};
}

}  // namespace tessaryn::app
