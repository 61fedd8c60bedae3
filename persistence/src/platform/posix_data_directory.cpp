// On POSIX systems the data directory follows the XDG base directory rules.
#if !defined(_WIN32)

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "persistence/src/platform/data_directory.hpp"
#include "persistence/src/platform/xdg_data_directory.hpp"

namespace tessaryn::persistence {
namespace {

// An unset variable gives nothing and one set to empty gives an empty string; the copy outlives
// later changes to the environment.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> account_home() {
  long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no suggestion, so a fixed size stands in.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr) {
    return std::nullopt;
  }
  // pw_dir points into the local buffer, so the text is copied before the buffer goes.
  return std::string(found->pw_dir);
}

}  // namespace

std::expected<std::filesystem::path, StoreError> data_dir() {
  // All three sources are read up front; the resolver decides their precedence.
  return resolve_xdg_data_directory({variable("XDG_DATA_HOME"), variable("HOME"), account_home()});
}

}  // namespace tessaryn::persistence

#endif
