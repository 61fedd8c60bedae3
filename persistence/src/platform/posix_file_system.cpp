/*
 * Implements the file system on POSIX calls so that a reported success means the data was flushed
 * as far as the file system allows. Writers open a Descriptor, send the bytes through write_all
 * and finish with sync_and_close; operations that change folder entries also go through
 * sync_directory, because flushing a file does not flush the name that leads to it. Failed system
 * calls become StoreError values carrying the operation, the path and the error text. The class
 * holds no state of its own, so each call opens what it needs and closes it again.
 */
#if !defined(_WIN32)

#include "persistence/src/platform/posix_file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "persistence/src/platform/platform_file_system.hpp"

namespace tessaryn::persistence {
namespace {

namespace fs = std::filesystem;

// Owner-only modes; the umask can only take bits away from them at creation.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

std::string error_text(int error) {
  // A full disk reads alike on every platform, so that the page can word it.
  if (error == ENOSPC || error == EDQUOT) return "the disk is full";
  char buffer[256];
  // The GNU strerror_r may return a static string instead of filling the buffer.
  return ::strerror_r(error, buffer, sizeof buffer);
}

// Gives messages such as "write /data/a.json: the disk is full"; rename_replacing puts the source
// path into the operation.
StoreError failure(std::string_view operation, const fs::path& path, int error) {
  return StoreError::io(std::string(operation) + " " + path.string() + ": " + error_text(error));
}

fs::path parent_of(const fs::path& path) {
  fs::path parent = path.parent_path();
  // A bare name such as "a.json" has an empty parent, which open would refuse, so the current
  // folder is named instead.
  return parent.empty() ? fs::path(".") : parent;
}

// Closes a descriptor on every path out of a function unless released first.
class Descriptor {
 public:
  // Takes the result of open even when it is negative; the destructor then does nothing, and the
  // caller checks get() first.
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the outcome: a failed close can mean lost data.
  int close() {
    int result = ::close(fd_);
    // Cleared even when close fails, so the destructor cannot close a number that another open may
    // have been given since.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Keeps writing until nothing is left, since write may take only part: if 4 of 10 bytes go out,
// the next round sends the other 6. A failure midway leaves the bytes already written in the file.
std::expected<void, StoreError> write_all(int fd, const fs::path& path, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(failure("write", path, errno));
    }
    // Treated as an error because retrying without progress could loop forever.
    if (written == 0) return std::unexpected(failure("write", path, EIO));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::expected<void, StoreError> sync_and_close(Descriptor& fd, const fs::path& path) {
  // The flush must come before the close, as fsync needs the open descriptor. If it fails, the
  // destructor still closes the file.
  if (::fsync(fd.get()) != 0) return std::unexpected(failure("fsync", path, errno));
  if (int error = fd.close(); error != 0) return std::unexpected(failure("close", path, error));
  return {};
}

std::expected<void, StoreError> sync_directory(const fs::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(failure("open folder", folder, errno));
  // Some file systems cannot sync a folder; their entries are as durable as they get.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
    return std::unexpected(failure("fsync folder", folder, errno));
  }
  if (int error = fd.close(); error != 0) {
    return std::unexpected(failure("close folder", folder, error));
  }
  return {};
}

std::expected<bool, StoreError> folder_exists(const fs::path& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder. A path that exists but
  // is something else gives false, the same as a missing one.
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  if (errno == ENOENT) return false;
  return std::unexpected(failure("stat", path, errno));
}

}  // namespace

std::expected<void, StoreError> PosixFileSystem::create_directories(const fs::path& path) {
  // An existing folder returns here without a mkdir on any of its ancestors.
  auto whole = folder_exists(path);
  if (!whole) return std::unexpected(whole.error());
  if (*whole) return {};

  fs::path prefix;
  // Grows the path one part at a time: for "/data/x" it skips "/", then tries "/data" and
  // "/data/x". The parent is synced after each new folder, so an upper level is flushed before the
  // next one is made inside it.
  for (const fs::path& part : path) {
    prefix /= part;
    // The root cannot be created, and a trailing slash yields an empty part.
    if (part == prefix.root_path() || part.empty()) continue;
    if (::mkdir(prefix.c_str(), kFolderMode) == 0) {
      if (auto synced = sync_directory(parent_of(prefix)); !synced) return synced;
      continue;
    }
    if (errno != EEXIST) return std::unexpected(failure("create folder", prefix, errno));
    // EEXIST also comes back for a plain file, so the entry must prove to be a folder before the
    // loop goes deeper.
    auto folder = folder_exists(prefix);
    if (!folder) return std::unexpected(folder.error());
    if (!*folder) return std::unexpected(failure("create folder", prefix, ENOTDIR));
  }
  return {};
}

std::expected<bool, StoreError> PosixFileSystem::exists(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return true;
  // ENOTDIR means that a parent in the path is not a folder, so nothing can exist below it. A
  // dangling symbolic link also counts as absent, since stat follows it.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return std::unexpected(failure("stat", path, errno));
}

std::expected<std::vector<std::string>, StoreError> PosixFileSystem::list_directory(
    const fs::path& path) {
  std::error_code error;
  fs::directory_iterator entries(path, error);
  if (error) return std::unexpected(failure("list folder", path, error.value()));
  std::vector<std::string> names;
  // The names come in no particular order and include subfolders, but not "." or "..".
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return std::unexpected(failure("list folder", path, error.value()));
    names.push_back(entries->path().filename().string());
  }
  // A failed increment turns the iterator into the end iterator, which ends the loop, so the error
  // has to be looked at here or a partial list would pass for a whole one.
  if (error) return std::unexpected(failure("list folder", path, error.value()));
  return names;
}

std::expected<std::optional<std::string>, StoreError> PosixFileSystem::read_file(
    const fs::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return std::unexpected(failure("open", path, errno));
  }
  std::string content;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
    // The size is only a hint to avoid regrowing; the loop reads until end of file, whatever fstat
    // said.
    content.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[64 * 1024];
  while (true) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(failure("read", path, errno));
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return std::optional<std::string>(std::move(content));
}

std::expected<std::optional<FileSystem::Tail>, StoreError> PosixFileSystem::read_file_tail(
    const fs::path& path, std::uint64_t max_bytes) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::optional<Tail>();
    return std::unexpected(failure("open", path, errno));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::unexpected(failure("stat", path, errno));
  Tail tail{.bytes = {}, .file_size = static_cast<std::uint64_t>(info.st_size)};
  // With a file of 100 bytes and a limit of 30, wanted is 30 and reading starts at offset 70. If
  // the first pread returns 10 bytes, the next asks for 20 at offset 80.
  const std::uint64_t wanted = std::min(tail.file_size, max_bytes);
  tail.bytes.resize(static_cast<std::size_t>(wanted));
  std::size_t got_total = 0;
  while (got_total < wanted) {
    const ssize_t got = ::pread(fd.get(), tail.bytes.data() + got_total, wanted - got_total,
                                static_cast<off_t>(tail.file_size - wanted + got_total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(failure("read", path, errno));
    }
    if (got == 0) break;  // cut meanwhile
    got_total += static_cast<std::size_t>(got);
  }
  // Drops the zero bytes left by the first resize when the file became shorter during the read;
  // file_size keeps the size seen at the start.
  tail.bytes.resize(got_total);
  return std::optional<Tail>(std::move(tail));
}

std::expected<void, StoreError> PosixFileSystem::write_file(const fs::path& path,
                                                            std::string_view bytes) {
  Descriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kFileMode));
  if (fd.get() < 0) return std::unexpected(failure("create", path, errno));
  // A file left over from an earlier run keeps its old mode through O_TRUNC.
  if (::fchmod(fd.get(), kFileMode) != 0) return std::unexpected(failure("chmod", path, errno));
  if (auto written = write_all(fd.get(), path, bytes); !written) return written;
  return sync_and_close(fd, path);
}

std::expected<void, StoreError> PosixFileSystem::append_to_file(const fs::path& path,
                                                                std::string_view bytes) {
  constexpr int kAppend = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
  bool created = false;
  // Opening first without O_CREAT shows whether the file is new, which decides whether its folder
  // needs a sync. With O_EXCL the second open fails if another process created the file in
  // between.
  int raw = ::open(path.c_str(), kAppend);
  if (raw < 0 && errno == ENOENT) {
    raw = ::open(path.c_str(), kAppend | O_CREAT | O_EXCL, kFileMode);
    created = true;
  }
  if (raw < 0) return std::unexpected(failure("open for append", path, errno));
  Descriptor fd(raw);
  // A log copied in or left by an older version may be readable by others.
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return std::unexpected(failure("stat", path, errno));
  // Mode 0644 masked with 077 leaves 044 and is narrowed; 0600 leaves 0 and skips the chmod. This
  // happens before the new bytes are written.
  if ((status.st_mode & 077) != 0 && ::fchmod(fd.get(), kFileMode) != 0) {
    return std::unexpected(failure("chmod", path, errno));
  }
  if (auto written = write_all(fd.get(), path, bytes); !written) return written;
  if (auto closed = sync_and_close(fd, path); !closed) return closed;
  if (created) return sync_directory(parent_of(path));
  return {};
}

std::expected<void, StoreError> PosixFileSystem::truncate_file(const fs::path& path,
                                                               std::uint64_t size) {
  // Without O_CREAT a missing file is an error. A size beyond the current end would extend the
  // file with zero bytes.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(failure("open", path, errno));
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
    return std::unexpected(failure("truncate", path, errno));
  }
  return sync_and_close(fd, path);
}

std::expected<void, StoreError> PosixFileSystem::rename_replacing(const fs::path& from,
                                                                  const fs::path& to) {
  // rename swaps the target in one step, so a reader sees the old file or the new one. It fails
  // when the two paths lie on different file systems.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return std::unexpected(failure("rename " + from.string() + " to", to, errno));
  }
  if (auto synced = sync_directory(parent_of(to)); !synced) return synced;
  // A move between folders changes two of them, so the source folder is flushed as well; within
  // one folder a single sync covers both names.
  if (parent_of(from) != parent_of(to)) return sync_directory(parent_of(from));
  return {};
}

std::expected<void, StoreError> PosixFileSystem::remove_file(const fs::path& path) {
  if (::unlink(path.c_str()) != 0) {
    // A file that is already gone counts as removed, so the call can be repeated.
    if (errno == ENOENT) return {};
    return std::unexpected(failure("remove", path, errno));
  }
  return sync_directory(parent_of(path));
}

std::expected<void, StoreError> PosixFileSystem::remove_all(const fs::path& path) {
  std::error_code error;
  std::uintmax_t removed = fs::remove_all(path, error);
  if (error) return std::unexpected(failure("remove folder", path, error.value()));
  // Zero entries removed means the path did not exist, so no folder entry changed.
  if (removed == 0) return {};
  return sync_directory(parent_of(path));
}

std::unique_ptr<FileSystem> make_platform_file_system() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace tessaryn::persistence

#endif
