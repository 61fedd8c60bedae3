#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace tessaryn::app {

// An exclusive lock on a data directory, held while the object lives: two programs writing
// the same stores would corrupt them. Released by the system when the process ends. A folder
// that belongs to another user or that others may write to is refused (`system`).
class DataDirectoryLock {
 public:
  // The lock file's name inside the data directory.
  static constexpr const char* kFileName = "tessaryn.lock";

  enum class Failure { in_use, system };
  struct Error {
    Failure failure = Failure::system;
    std::string message;
  };

  // Takes the lock without waiting. `in_use` when another process holds it.
  static std::expected<DataDirectoryLock, Error> acquire(const std::filesystem::path& directory);

  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  ~DataDirectoryLock();

 private:
  DataDirectoryLock(int folder, int file) : folder_(folder), file_(file) {}
  void close();

  int folder_ = -1;
  int file_ = -1;
};

}  // namespace tessaryn::app
