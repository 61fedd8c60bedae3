/*
 * Decides whether a folder holds a complete version of the program, stopping at the first failed
 * check: unlisted contents, then the program file itself, then missing listed paths. Error texts
 * are fragments that the caller prefixes with the folder's path.
 */
#include <unistd.h>

#include <system_error>

#include "src/platform/updater/package_file_list.hpp"
#include "src/platform/updater/whole_version.hpp"

namespace tessaryn::app {

std::expected<void, std::string> check_whole_version(
    const std::filesystem::path& folder, std::string_view program,
    std::span<const std::string_view> also_allowed) {
  if (auto listed = check_listed_folder(folder, also_allowed); !listed) return listed;
  const std::filesystem::path path = folder / program;
  std::error_code error;
  // symlink_status does not follow links, so a symbolic link named `program` is refused even when
  // its target is a regular file.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
    return std::unexpected("holds no " + std::string(program));
  }
  if (::access(path.c_str(), X_OK) != 0) {
    return std::unexpected("has a " + std::string(program) + " that is not an executable program");
  }
  return check_listed_paths_present(folder);
}

}  // namespace tessaryn::app
