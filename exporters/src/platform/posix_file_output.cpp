/*
 * Creates folders, checks who owns one and replaces files through POSIX calls, returning failures
 * as text that names the path. A file is written under a temporary name beside its target,
 * flushed, closed and then renamed over it. A failure up to and including the rename removes the
 * temporary file and leaves the target as it was.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "exporters/src/platform/file_output.hpp"

namespace tessaryn::exporters {

namespace {

std::string failure(int error, const std::filesystem::path& path) {
  // A full disk and a folder the user may not write in read alike on every platform, so that
  // the page can word them.
  if (error == ENOSPC || error == EDQUOT) return "the disk is full: " + path.string();
  if (error == EACCES || error == EPERM || error == EROFS) {
    return "writing is not allowed: " + path.string();
  }
  return std::system_category().message(error) + ": " + path.string();
}

std::string random_suffix() {
  std::random_device device;
  std::uniform_int_distribution<unsigned long long> digits;
  // Sixteen zero-padded hex digits and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", digits(device));
  return text;
}

// Opens a new file with a fresh name in the folder, created with the usual permissions.
std::expected<std::pair<int, std::filesystem::path>, std::string> open_beside(
    const std::filesystem::path& target) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path temporary =
        target.parent_path() / (".tessaryn-" + random_suffix() + ".tmp");
    // O_EXCL makes the call fail with EEXIST when the name is taken, so an existing file is not
    // overwritten; a clash draws another name, up to 16 times. Being in the target's folder also
    // keeps the later rename within one file system.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::pair{fd, std::move(temporary)};
    if (errno != EEXIST) return std::unexpected(failure(errno, target));
  }
  return std::unexpected(failure(EEXIST, target));
}

std::expected<void, std::string> write_all(int fd, std::string_view bytes,
                                           const std::filesystem::path& target) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked: if it takes 4096 of 10000, the next pass sends the
    // remaining 5904. EINTR means nothing was written, so the same bytes are tried again.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(failure(errno, target));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // Flushed before the rename, so that after a crash the target's name does not lead to content
  // that never reached the disk.
  if (::fsync(fd) != 0) return std::unexpected(failure(errno, target));
  return {};
}

// Asks for the rename itself to reach the disk. Errors are ignored, as the new file is already in
// place. A bare file name has an empty parent path, which means the current folder.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::expected<void, std::string> create_folders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(failure(error.value(), folder));
  // Also false when the status cannot be read, which is then reported as ENOTDIR too.
  if (!std::filesystem::is_directory(folder, error)) {
    return std::unexpected(failure(ENOTDIR, folder));
  }
  return {};
}

std::expected<void, std::string> check_own_folder(const std::filesystem::path& folder) {
  struct stat status {};
  // lstat describes a link itself; stat would follow it, and the link test below could not match.
  if (::lstat(folder.c_str(), &status) != 0) return std::unexpected(failure(errno, folder));
  if (S_ISLNK(status.st_mode)) {
    return std::unexpected("a link stands where the export's folder goes: " + folder.string());
  }
  if (status.st_uid != ::geteuid()) {
    return std::unexpected("the export's folder belongs to another user: " + folder.string());
  }
  return {};
}

std::expected<void, std::string> write_file_replacing(const std::filesystem::path& target,
                                                      std::string_view bytes) {
  auto opened = open_beside(target);
  if (!opened) return std::unexpected(opened.error());
  auto [fd, temporary] = std::move(*opened);

  auto written = write_all(fd, bytes, target);
  // The descriptor is closed in either case, but a close error counts only if writing succeeded,
  // so the first error is the one reported.
  if (::close(fd) != 0 && written) written = std::unexpected(failure(errno, target));
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
    written = std::unexpected(failure(errno, target));
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return written;
  }
  sync_folder(target.parent_path());
  return {};
}

}  // namespace tessaryn::exporters
