/*
 * Judges by kind, owner and permission bits whether other users could change a file or folder.
 * path_status does the reading, and the two checks work on its result without touching the disk;
 * their errors are phrases to follow the name of the path.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "src/platform/updater/folder_trust.hpp"

namespace tessaryn::app {
namespace {

constexpr unsigned kWritableByOthers = S_IWGRP | S_IWOTH;

}  // namespace

std::expected<PathStatus, std::string> path_status(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    // Only an absent path is an answer; any other failure, such as a parent that may not be
    // searched, is an error.
    if (errno == ENOENT) return PathStatus{};
    return std::unexpected("cannot read " + path.string() + ": " + std::strerror(errno));
  }
  // lstat describes a symbolic link itself, so a link falls under `other` even when it leads to a
  // folder.
  const PathStatus::Kind kind = S_ISDIR(status.st_mode)   ? PathStatus::Kind::folder
                                : S_ISREG(status.st_mode) ? PathStatus::Kind::file
                                                          : PathStatus::Kind::other;
  // The mask keeps the sticky bit along with the permissions, which check_holding_folder needs.
  return PathStatus{.kind = kind, .owner = status.st_uid, .mode = status.st_mode & 07777};
}

unsigned current_user() { return ::geteuid(); }

std::expected<void, std::string> check_own(const PathStatus& status, PathStatus::Kind kind,
                                           unsigned user) {
  if (status.kind == PathStatus::Kind::missing) return std::unexpected(std::string("is missing"));
  if (status.kind != kind) {
    return std::unexpected(kind == PathStatus::Kind::folder ? std::string("is not a folder")
                                                            : std::string("is not a file"));
  }
  if (status.owner != user) return std::unexpected(std::string("belongs to another user"));
  // Mode 0775 is refused for its group write bit, 0755 passes.
  if ((status.mode & kWritableByOthers) != 0) {
    return std::unexpected(std::string("may be written by other users"));
  }
  return {};
}

// Looser than check_own, for a folder that holds ours: root may own it too, and others may write
// to it when it is sticky, since they then cannot rename or remove entries of someone else. A
// root-owned folder with mode 01777 passes, with 0777 it does not.
std::expected<void, std::string> check_holding_folder(const PathStatus& status, unsigned user) {
  if (status.kind != PathStatus::Kind::folder) {
    return std::unexpected(std::string("is not a folder"));
  }
  if (status.owner != user && status.owner != 0) {
    return std::unexpected(std::string("belongs to another user"));
  }
  if ((status.mode & kWritableByOthers) != 0 && (status.mode & S_ISVTX) == 0) {
    return std::unexpected(std::string("may be written by other users"));
  }
  return {};
}

}  // namespace tessaryn::app
