#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "src/system/data_directory_lock.hpp"

namespace tessaryn::app {

std::expected<DataDirectoryLock, DataDirectoryLock::Error> DataDirectoryLock::acquire(
    const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / kFileName;
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) {
    return std::unexpected(
        Error{.failure = Failure::system,
              .message = "cannot open " + path.string() + ": " + std::strerror(errno)});
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK) {
      return std::unexpected(Error{.failure = Failure::in_use,
                                   .message = "the data directory " + directory.string() +
                                              " is in use by another running Tessaryn"});
    }
    return std::unexpected(
        Error{.failure = Failure::system,
              .message = "cannot lock " + path.string() + ": " + std::strerror(error)});
  }
  return DataDirectoryLock(descriptor);
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace tessaryn::app
