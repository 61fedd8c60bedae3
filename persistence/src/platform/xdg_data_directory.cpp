/*
 * Picks the data folder from values handed in, without reading the environment itself. The first
 * usable value wins, and if none is usable the caller gets an error instead of a guessed folder.
 */
#include "persistence/src/platform/xdg_data_directory.hpp"

namespace tessaryn::persistence {
namespace {

constexpr const char* kApplicationFolder = "tessaryn";

std::optional<std::filesystem::path> usable(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path path(*value);
  // A relative value would make the folder depend on the current directory.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::expected<std::filesystem::path, StoreError> resolve_xdg_data_directory(
    const XdgEnvironment& environment) {
  if (auto data_home = usable(environment.xdg_data_home)) return *data_home / kApplicationFolder;
  std::optional<std::filesystem::path> home = usable(environment.home);
  if (!home) home = usable(environment.account_home);
  // A home of "/home/user" gives "/home/user/.local/share/tessaryn".
  if (home) return *home / ".local" / "share" / kApplicationFolder;
  return std::unexpected(StoreError::io(
      "no per-user data directory: set XDG_DATA_HOME or HOME to an absolute folder"));
}

}  // namespace tessaryn::persistence
