/*
 * Moves a new version into the program folder and an earlier one back, entry by entry, and
 * supplies the lock, flushing, naming and removal this needs. Progress is read from the disk
 * alone: whether the file list and the program are still in `incoming` tells how far a move got,
 * so a repeated call goes on where the last one stopped. The order of the moves keeps those two
 * signs truthful and must not change. Renames go through FolderMoves, so the caller decides how
 * they are done.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "src/platform/updater/install_record.hpp"
#include "src/platform/updater/package_file_list.hpp"
#include "src/platform/updater/path_checks.hpp"
#include "src/platform/updater/program_folder.hpp"
#include "src/system/random_token.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;

// To be called right after the failing call, before anything else can set errno.
std::error_code last_error() { return {errno, std::system_category()}; }

// A folder that its owner may not write cannot move to another folder (its ".." changes) nor
// be emptied: an earlier version may have unpacked one so. Answers the mode it had, when it
// changed it.
std::optional<mode_t> make_folder_writable(const fs::path& path) {
  // lstat keeps this from changing the target of a symbolic link. A folder with mode 0555 becomes
  // 0755 and 0555 is answered; one its owner can already read, write and enter is left alone.
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      (status.st_mode & S_IRWXU) != S_IRWXU &&
      ::chmod(path.c_str(), (status.st_mode & 07777) | S_IRWXU) == 0) {
    return status.st_mode & 07777;
  }
  return std::nullopt;
}

// A folder made writable to move gets its mode back where it lands (or stays).
std::expected<void, std::string> move(const FolderMoves& moves, const fs::path& from,
                                      const fs::path& to) {
  const std::optional<mode_t> mode = make_folder_writable(from);
  const std::error_code error = moves.rename(from, to);
  if (mode) ::chmod((error ? from : to).c_str(), *mode);
  if (error) {
    return std::unexpected("cannot move " + from.string() + " to " + to.string() + ": " +
                           error.message());
  }
  return {};
}

// What stays in the program folder whatever moves: the program (renamed over, never moved
// out) and the installation record.
bool stays(const std::string& name, std::string_view program) {
  return name == program || name == kInstallRecord || name == kInstallRecordDraft;
}

// The names in `folder` that move, in order; the file list last when `list_last`.
std::expected<std::vector<std::string>, std::string> moving_names(const fs::path& folder,
                                                                  std::string_view program,
                                                                  bool list_last = false) {
  // The names are gathered before anything moves, because a directory iterator need not give a
  // consistent view of a folder that changes under it.
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (!stays(name, program)) names.push_back(std::move(name));
  }
  if (error) return std::unexpected("cannot read " + folder.string() + ": " + error.message());
  std::sort(names.begin(), names.end());
  if (list_last) {
    // Stable, so the rest stays sorted: "bin", "tessaryn.files", "share" sort to "bin", "share",
    // "tessaryn.files", and a later "zlib" would still come before the list.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& name) { return name != kPackageFileList; });
  }
  return names;
}

// Stops at the first failure and leaves what has moved where it is; a repeated call finds only the
// remaining names in `from`.
std::expected<void, std::string> move_all(const FolderMoves& moves, const fs::path& from,
                                          const fs::path& to, std::string_view program,
                                          bool list_last = false) {
  auto names = moving_names(from, program, list_last);
  if (!names) return std::unexpected(names.error());
  for (const std::string& name : *names) {
    if (auto moved = move(moves, from / name, to / name); !moved) return moved;
  }
  return {};
}

}  // namespace

std::expected<void, std::string> check_folder_replaceable(const fs::path& folder) {
  // The parent counts as well, since the folders that take part in an update are created beside
  // the program folder.
  for (const auto& path : {folder, folder.parent_path()}) {
    if (::access(path.c_str(), W_OK) != 0) {
      return std::unexpected("the update cannot be installed: this user may not write to " +
                             path.string() + "; install it as the owner of that folder");
    }
  }
  return {};
}

// Only makes up a name and creates nothing: "/opt/app" with purpose "update" gives
// "/opt/.app.update-" and 12 characters of the token. A sibling normally lies on the same file
// system, which rename requires.
std::expected<fs::path, std::string> new_sibling_name(const fs::path& folder,
                                                      std::string_view purpose) {
  auto token = new_random_token();
  if (!token) return std::unexpected(token.error());
  return folder.parent_path() / ("." + folder.filename().string() + "." + std::string(purpose) +
                                 "-" + token->substr(0, 12));
}

std::expected<void, std::string> make_folder_like(const fs::path& made, const fs::path& like) {
  struct stat status {};
  if (::stat(like.c_str(), &status) != 0) return std::unexpected(errno_text("cannot read", like));
  // Made private first and opened up by chmod, because the umask would cut bits from the mode
  // given to mkdir. A path that exists already is an error.
  if (::mkdir(made.c_str(), 0700) != 0) return std::unexpected(errno_text("cannot create", made));
  if (::chmod(made.c_str(), status.st_mode & 07777) != 0) {
    return std::unexpected(errno_text("cannot set the permissions of", made));
  }
  return {};
}

std::expected<void, std::string> flush_folder_tree(const fs::path& folder) {
  // syncfs takes any open descriptor on the file system it is to flush; the folder's own serves.
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return std::unexpected(errno_text("cannot open", folder));
  // The whole file system at once: cheaper than one fsync per unpacked file.
  const int flushed = ::syncfs(descriptor);
  ::close(descriptor);
  if (flushed != 0) return std::unexpected(errno_text("cannot flush", folder));
  return {};
}

// Makes renames, creations and removals in the folder last through a power cut; it does not flush
// the contents of its files. A failure is not reported.
void flush_folder_entries(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

std::expected<void, std::string> remove_folder_tree(const fs::path& folder) {
  if (!present(folder)) return {};
  // The top folder comes first, as the walk below has to read it and starts with its entries.
  make_folder_writable(folder);
  std::error_code error;
  // A folder is made writable when it is reached, before the walk reads it.
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    make_folder_writable(entry->path());
  }
  // This call sets `error` anew, so a failed walk does not matter by itself: what counts is
  // whether the tree could be removed.
  fs::remove_all(folder, error);
  if (error) return std::unexpected("cannot remove " + folder.string() + ": " + error.message());
  return {};
}

FolderMoves system_folder_moves() {
  return FolderMoves{
      .exchange = [](const fs::path& a, const fs::path& b) -> std::error_code {
        // Swaps the two paths in one step, so neither is absent at any moment; both must exist.
        if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return {};
        return last_error();
      },
      .rename = [](const fs::path& from, const fs::path& to) -> std::error_code {
        if (::rename(from.c_str(), to.c_str()) == 0) return {};
        return last_error();
      },
      .flush = flush_folder_tree,
  };
}

// The kernel answers EINVAL when the file system cannot exchange and ENOSYS when it lacks the call
// itself. Other errors, such as a missing permission, are real failures of an exchange.
bool exchange_unsupported(std::error_code error) {
  return error == std::errc::invalid_argument || error == std::errc::function_not_supported;
}

std::expected<ProgramFolderLock, std::string> ProgramFolderLock::acquire(const fs::path& folder) {
  // An exchange puts another folder at the path: the lock must be on the one there now.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // O_CLOEXEC also keeps a program started later from inheriting the descriptor, and with it the
    // lock.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return std::unexpected(errno_text("cannot open", folder));
    // Owns the descriptor from here on, so each return and each further attempt closes it.
    ProgramFolderLock lock(descriptor);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        return std::unexpected("another Tessaryn is changing " + folder.string() +
                               " just now; try again once it is done");
      }
      return std::unexpected(errno_text("cannot lock", folder));
    }
    struct stat locked {};
    struct stat there {};
    // Device and inode tell whether the path still leads to the locked folder. If it was exchanged
    // between open and flock, the lock is on the folder that was moved away, and the next attempt
    // opens the path afresh.
    if (::fstat(descriptor, &locked) == 0 && ::stat(folder.c_str(), &there) == 0 &&
        locked.st_dev == there.st_dev && locked.st_ino == there.st_ino) {
      return lock;
    }
  }
  return std::unexpected("cannot lock " + folder.string() + ": it keeps being replaced");
}

// The source is left with -1, so its destructor does not close the descriptor and drop the lock.
ProgramFolderLock::ProgramFolderLock(ProgramFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

ProgramFolderLock& ProgramFolderLock::operator=(ProgramFolderLock&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and go on holding its number.
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

ProgramFolderLock::~ProgramFolderLock() {
  // Closing the descriptor gives up the flock; there is no separate unlock.
  if (descriptor_ >= 0) ::close(descriptor_);
}

// While the incoming list is still there, `folder` holds only its own entries; once it has
// moved, only incoming ones (move_entries_back moves the list out last to keep this so).
std::expected<void, std::string> move_entries_in(const fs::path& folder, const fs::path& incoming,
                                                 const fs::path& outgoing, std::string_view program,
                                                 const FolderMoves& moves) {
  const fs::path list(kPackageFileList);
  // A repeated call finds `outgoing` from the first one and adds to it.
  if (!present(outgoing)) {
    if (auto made = make_folder_like(outgoing, folder); !made) return made;
  }
  // With "bin" and the list in both folders, the old "bin" and old list go out, the new list comes
  // in, then the new "bin". Once the new list is in, a repeated call must skip this block, or it
  // would carry new entries off to `outgoing`.
  if (present(incoming / list)) {
    if (auto moved = move_all(moves, folder, outgoing, program); !moved) return moved;
    // The old list has left by now; moved earlier, the new one would replace it and the old
    // version would lose its list.
    if (auto moved = move(moves, incoming / list, folder / list); !moved) return moved;
  }
  if (auto moved = move_all(moves, incoming, folder, program); !moved) return moved;
  // All other entries are flushed before the program is replaced, because move_entries_back
  // refuses to undo the move from then on.
  for (const fs::path& changed : {outgoing, incoming, folder}) flush_folder_entries(changed);
  if (present(incoming / program)) {
    // The old program stays with the other outgoing entries; the new one takes its place in
    // one rename.
    if (!present(outgoing / program)) {
      // A second link keeps the old program under its own name until the rename below, so the
      // folder is at no time without one. The rename replaces the name, not the file, which lives
      // on in `outgoing`. A copy serves where hard links are not possible.
      std::error_code error;
      fs::create_hard_link(folder / program, outgoing / program, error);
      if (error) fs::copy_file(folder / program, outgoing / program, error);
      if (error) {
        return std::unexpected("cannot keep " + (folder / program).string() + ": " +
                               error.message());
      }
      flush_folder_entries(outgoing);
    }
    if (auto moved = move(moves, incoming / program, folder / program); !moved) return moved;
    flush_folder_entries(folder);
  }
  return {};
}

// Judged by absence alone, so an `incoming` that is gone, or that held no program, also counts as
// moved in.
bool program_moved_in(const fs::path& incoming, std::string_view program) {
  return !present(incoming / program);
}

std::expected<void, std::string> move_entries_back(const fs::path& folder, const fs::path& incoming,
                                                   const fs::path& outgoing,
                                                   std::string_view program,
                                                   const FolderMoves& moves) {
  // Past this point the old entries would return beside the new program, so nothing is touched.
  if (program_moved_in(incoming, program)) {
    return std::unexpected("cannot undo the move into " + folder.string() +
                           ": its program has moved in");
  }
  // A list missing from `incoming` means that new entries may be in the program folder. They leave
  // with the list last, so a call cut short finds it still missing and carries on. A list that is
  // present means the folder holds only old entries.
  if (!present(incoming / kPackageFileList)) {
    if (auto moved = move_all(moves, folder, incoming, program, /*list_last=*/true); !moved) {
      return moved;
    }
  }
  // Absent when the move in was cut short before it made `outgoing`; then no old entry has left
  // the folder.
  if (present(outgoing)) {
    if (auto moved = move_all(moves, outgoing, folder, program); !moved) return moved;
    // A link to the program that never left.
    std::error_code error;
    // move_all passes over the program, so the link made by move_entries_in is still here.
    // Removing it leaves the program in the folder untouched.
    fs::remove(outgoing / program, error);
  }
  for (const fs::path& changed : {outgoing, incoming, folder}) flush_folder_entries(changed);
  return {};
}

}  // namespace tessaryn::app
