/*
 * Holds the data directory through two open descriptors, one on the folder and one on a lock file
 * inside it, each carrying an exclusive flock. acquire opens the folder, checks its owner and
 * mode, and only then creates the file, so a refused folder is left unchanged. The locks last as
 * long as the descriptors: moving an object hands them over, and close gives them up.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "src/system/data_directory_lock.hpp"

namespace tessaryn::app {
namespace {

using Error = DataDirectoryLock::Error;
using Failure = DataDirectoryLock::Failure;

Error system_error(const std::string& what, const std::filesystem::path& path, int error) {
  return Error{.failure = Failure::system,
               .message = what + " " + path.string() + ": " + std::strerror(error)};
}

// Whoever else may write to the folder can swap what the stores open inside it.
std::optional<Error> unsafe_owner_or_mode(int folder, const std::filesystem::path& directory) {
  // Reads the open descriptor, not the path, so the folder checked is the one that gets locked.
  struct stat status {};
  if (::fstat(folder, &status) != 0) return system_error("cannot read", directory, errno);
  if (status.st_uid != ::geteuid()) {
    return Error{.failure = Failure::system,
                 .message = "the data directory " + directory.string() +
                            " belongs to another user"};
  }
  // Mode 0775 is refused for its group write bit and shown as 0775; 0755 passes, since others may
  // not write.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return Error{.failure = Failure::system,
                 .message = "the data directory " + directory.string() +
                            " can be written by other users (mode " + mode +
                            "); make it private with chmod 700"};
  }
  return std::nullopt;
}

// An exclusive lock without waiting; false with errno set when it is not taken.
bool lock_now(int descriptor) { return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0; }

}  // namespace

std::expected<DataDirectoryLock, DataDirectoryLock::Error> DataDirectoryLock::acquire(
    const std::filesystem::path& directory) {
  // Owned by lock from the start, so every early return below closes what was opened. O_CLOEXEC
  // drops the descriptors, and with them the locks, when the process replaces itself by exec.
  DataDirectoryLock lock(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), -1);
  if (lock.folder_ < 0) return std::unexpected(system_error("cannot open", directory, errno));
  if (auto unsafe = unsafe_owner_or_mode(lock.folder_, directory)) {
    return std::unexpected(std::move(*unsafe));
  }
  const std::filesystem::path path = directory / kFileName;
  // O_NOFOLLOW makes a symbolic link under this name an error instead of opening its target.
  lock.file_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock.file_ < 0) return std::unexpected(system_error("cannot open", path, errno));
  // The folder's own lock holds when the lock file is removed by hand; the file's is the one
  // earlier versions take.
  for (const auto& [descriptor, locked] :
       {std::pair{lock.folder_, directory}, std::pair{lock.file_, path}}) {
    if (lock_now(descriptor)) continue;
    // Saved before the message is built, which may change errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      return std::unexpected(Error{.failure = Failure::in_use,
                                   .message = "the data directory " + directory.string() +
                                              " is in use by another running Tessaryn"});
    }
    return std::unexpected(system_error("cannot lock", locked, error));
  }
  return lock;
}

// The source keeps -1, so its destructor closes nothing.
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), file_(std::exchange(other.file_, -1)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    close();
    folder_ = std::exchange(other.folder_, -1);
    file_ = std::exchange(other.file_, -1);
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() { close(); }

void DataDirectoryLock::close() {
  for (int* descriptor : {&folder_, &file_}) {
    if (*descriptor >= 0) ::close(*descriptor);
    *descriptor = -1;
  }
}

}  // namespace tessaryn::app
