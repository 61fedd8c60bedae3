#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace tessaryn::app {

// What the trust checks read of a path: its own status, a symbolic link not followed.
struct PathStatus {
  enum class Kind { missing, folder, file, other };
  Kind kind = Kind::missing;
  unsigned owner = 0;
  // The permission bits with the set-id and sticky bits.
  unsigned mode = 0;
};

std::expected<PathStatus, std::string> path_status(const std::filesystem::path& path);

// The user this process acts as.
unsigned current_user();

// Nothing when `status` is a `kind` of `user`'s own that no other user may write; else why
// not, as a phrase to follow the path ("belongs to another user").
std::expected<void, std::string> check_own(const PathStatus& status, PathStatus::Kind kind,
                                           unsigned user);

// Nothing when no other user may rename or replace what the folder of `status` holds: it is
// `user`'s or the superuser's, and no one else may write it, or only the owner of an entry
// may rename it (the sticky bit, as on /tmp). Else why not, as a phrase to follow the path.
std::expected<void, std::string> check_holding_folder(const PathStatus& status, unsigned user);

}  // namespace tessaryn::app
