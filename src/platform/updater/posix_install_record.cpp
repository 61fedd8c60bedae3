/*
 * Keeps the installation record on disk so that a crash leaves either the earlier record or the
 * new one under its name. Writing goes to a draft that is flushed and then renamed over the
 * record; reading checks owner, mode and length on the opened file before its text is parsed.
 * `folder` must come without a trailing slash, because its last part is the name the record's
 * folders are checked against.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "src/platform/updater/folder_trust.hpp"
#include "src/platform/updater/install_record.hpp"
#include "src/platform/updater/path_checks.hpp"
#include "src/platform/updater/program_folder.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;

// A record longer than this is not one of ours.
constexpr off_t kMaxRecordBytes = 64 * 1024;

// Closes its descriptor on every way out of a block. It cannot be copied, as two copies would
// close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

std::expected<std::optional<InstallRecord>, std::string> read_install_record(
    const fs::path& folder) {
  const fs::path path = folder / kInstallRecord;
  // O_NOFOLLOW makes a symbolic link in the record's place an error, and O_NONBLOCK keeps the open
  // from hanging on a named pipe, which the kind check below then refuses.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::unexpected(errno_text("cannot read", path));
  }
  struct stat status {};
  // Asks about the open file rather than the path, so the file that is checked is the file that is
  // read, even if the path is replaced in between.
  if (::fstat(file.get(), &status) != 0) return std::unexpected(errno_text("cannot read", path));
  const PathStatus read{
      .kind = S_ISREG(status.st_mode) ? PathStatus::Kind::file : PathStatus::Kind::other,
      .owner = status.st_uid,
      .mode = status.st_mode & 07777};
  if (auto own = check_own(read, PathStatus::Kind::file, current_user()); !own) {
    return std::unexpected("the installation record " + path.string() + " " + own.error());
  }
  // Checked before the allocation below, which takes its size from the file.
  if (status.st_size > kMaxRecordBytes) {
    return std::unexpected("the installation record " + path.string() + " is too long");
  }
  std::string text(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  // read may deliver less than asked for, so it repeats until the size is reached; if the file has
  // shrunk meanwhile, the resize below cuts the text to what came.
  while (done < text.size()) {
    const ssize_t got = ::read(file.get(), text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::unexpected(errno_text("cannot read", path));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  text.resize(done);
  auto record = parse_install_record(text, folder.filename().string());
  if (!record) return std::unexpected(record.error() + " (" + path.string() + ")");
  return std::move(*record);
}

std::expected<void, std::string> write_install_record(const fs::path& folder,
                                                      const InstallRecord& record) {
  const fs::path draft = folder / kInstallRecordDraft;
  const std::string text = install_record_text(record);
  {
    ::unlink(draft.c_str());
    // O_EXCL needs the path free, which is why a draft left by a write cut short is unlinked
    // first. Mode 0644 gives other users no write permission, as check_own demands when the record
    // is read back.
    Descriptor file(
        ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.get() < 0) return std::unexpected(errno_text("cannot write", draft));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t wrote = ::write(file.get(), text.data() + done, text.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return std::unexpected(errno_text("cannot write", draft));
      done += static_cast<std::size_t>(wrote);
    }
    // The content must be on the device before the rename; otherwise a power cut could leave the
    // record's name on an empty or partial file.
    if (::fsync(file.get()) != 0) return std::unexpected(errno_text("cannot flush", draft));
  }
  const fs::path path = folder / kInstallRecord;
  if (::rename(draft.c_str(), path.c_str()) != 0) {
    return std::unexpected(errno_text("cannot write", path));
  }
  // The rename changes the folder, not the file, so the fsync above does not cover it.
  flush_folder_entries(folder);
  return {};
}

std::expected<void, std::string> remove_install_record(const fs::path& folder) {
  ::unlink((folder / kInstallRecordDraft).c_str());
  const fs::path path = folder / kInstallRecord;
  // A record that is already gone counts as removed, so a removal cut short can be repeated.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return std::unexpected(errno_text("cannot remove", path));
  }
  flush_folder_entries(folder);
  return {};
}

}  // namespace tessaryn::app
