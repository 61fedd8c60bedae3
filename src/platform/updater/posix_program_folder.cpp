#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "src/platform/random_token.hpp"
#include "src/platform/updater/package_file_list.hpp"
#include "src/platform/updater/program_folder.hpp"

namespace tessaryn::app {
namespace {

namespace fs = std::filesystem;

std::string system_error(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::error_code last_error() { return {errno, std::system_category()}; }

void sync_folder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

bool present(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

fs::path sibling(const fs::path& folder, std::string_view purpose) {
  return folder.parent_path() / ("." + folder.filename().string() + "." + std::string(purpose));
}

std::expected<void, std::string> move(const FolderMoves& moves, const fs::path& from,
                                      const fs::path& to) {
  if (const std::error_code error = moves.rename(from, to)) {
    return std::unexpected("cannot move " + from.string() + " to " + to.string() + ": " +
                           error.message());
  }
  return {};
}

// The names in `folder`, in order.
std::expected<std::vector<std::string>, std::string> entry_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  if (error) return std::unexpected("cannot read " + folder.string() + ": " + error.message());
  std::sort(names.begin(), names.end());
  return names;
}

// Moves the incoming folder's entries into `folder`, and `folder`'s own into the previous
// folder. Picks up wherever an interrupted run stopped: while the incoming list is still
// there, `folder` holds only its own entries; once it has moved, only incoming ones.
std::expected<void, std::string> move_in(const fs::path& folder, std::string_view program,
                                         const FolderMoves& moves) {
  const fs::path incoming = incoming_folder_of(folder);
  const fs::path previous = previous_folder_of(folder);
  const fs::path list(kPackageFileList);
  if (!present(previous)) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
      return std::unexpected(system_error("cannot read", folder));
    if (::mkdir(previous.c_str(), status.st_mode & 07777) != 0)
      return std::unexpected(system_error("cannot create", previous));
  }
  if (present(incoming / list)) {
    auto own = entry_names(folder);
    if (!own) return std::unexpected(own.error());
    for (const std::string& name : *own) {
      if (name == program) continue;
      if (auto moved = move(moves, folder / name, previous / name); !moved) return moved;
    }
    if (auto moved = move(moves, incoming / list, folder / list); !moved) return moved;
  }
  auto arriving = entry_names(incoming);
  if (!arriving) return std::unexpected(arriving.error());
  for (const std::string& name : *arriving) {
    if (name == program) continue;
    if (auto moved = move(moves, incoming / name, folder / name); !moved) return moved;
  }
  for (const fs::path& changed : {previous, incoming, folder}) sync_folder(changed);
  if (present(incoming / program)) {
    // The old program stays with the former contents; the new one takes its place in one rename.
    if (!present(previous / program)) {
      std::error_code error;
      fs::create_hard_link(folder / program, previous / program, error);
      if (error) fs::copy_file(folder / program, previous / program, error);
      if (error) {
        return std::unexpected("cannot keep " + (folder / program).string() + ": " +
                               error.message());
      }
      sync_folder(previous);
    }
    if (auto moved = move(moves, incoming / program, folder / program); !moved) return moved;
    sync_folder(folder);
  }
  std::error_code error;
  fs::remove_all(incoming, error);
  sync_folder(folder.parent_path());
  return {};
}

}  // namespace

std::expected<void, std::string> check_folder_replaceable(const fs::path& folder) {
  for (const auto& path : {folder, folder.parent_path()}) {
    if (::access(path.c_str(), W_OK) != 0) {
      return std::unexpected("the update cannot be installed: this user may not write to " +
                             path.string() + "; install it as the owner of that folder");
    }
  }
  return {};
}

std::expected<fs::path, std::string> make_sibling_folder(const fs::path& folder,
                                                         std::string_view purpose) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0)
    return std::unexpected(system_error("cannot read", folder));
  auto token = new_random_token();
  if (!token) return std::unexpected(token.error());
  const fs::path made = sibling(folder, std::string(purpose) + "-" + token->substr(0, 12));
  if (::mkdir(made.c_str(), 0700) != 0) return std::unexpected(system_error("cannot create", made));
  if (::chmod(made.c_str(), status.st_mode & 07777) != 0) {
    return std::unexpected(system_error("cannot set the permissions of", made));
  }
  return made;
}

std::expected<void, std::string> flush_folder_tree(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return std::unexpected(system_error("cannot open", folder));
  // The whole file system at once: cheaper than one fsync per unpacked file.
  const int flushed = ::syncfs(descriptor);
  ::close(descriptor);
  if (flushed != 0) return std::unexpected(system_error("cannot flush", folder));
  return {};
}

fs::path previous_folder_of(const fs::path& folder) { return sibling(folder, "previous"); }

fs::path incoming_folder_of(const fs::path& folder) { return sibling(folder, "incoming"); }

FolderMoves system_folder_moves() {
  return FolderMoves{
      .exchange = [](const fs::path& a, const fs::path& b) -> std::error_code {
        if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return {};
        return last_error();
      },
      .rename = [](const fs::path& from, const fs::path& to) -> std::error_code {
        if (::rename(from.c_str(), to.c_str()) == 0) return {};
        return last_error();
      },
  };
}

std::expected<void, std::string> replace_folder(const fs::path& folder,
                                                const fs::path& replacement,
                                                std::string_view program,
                                                const FolderMoves& moves) {
  const fs::path previous = previous_folder_of(folder);
  if (replacement != previous) {
    if (present(previous)) return std::unexpected(previous.string() + " is in the way");
    if (auto moved = move(moves, replacement, previous); !moved) return moved;
  }
  const std::error_code exchanged = moves.exchange(previous, folder);
  if (!exchanged) {
    sync_folder(folder.parent_path());
    return {};
  }
  if (exchanged != std::errc::invalid_argument && exchanged != std::errc::function_not_supported) {
    if (replacement != previous) (void)moves.rename(previous, replacement);
    return std::unexpected("cannot replace " + folder.string() + ": " + exchanged.message());
  }
  // No exchange in one step on this file system.
  if (auto moved = move(moves, previous, incoming_folder_of(folder)); !moved) return moved;
  sync_folder(folder.parent_path());
  return move_in(folder, program, moves);
}

std::expected<bool, std::string> finish_interrupted_replacement(const fs::path& folder,
                                                                std::string_view program,
                                                                const FolderMoves& moves) {
  const fs::path incoming = incoming_folder_of(folder);
  if (!present(incoming)) return false;
  const bool program_waiting = present(incoming / program);
  if (auto finished = move_in(folder, program, moves); !finished) {
    return std::unexpected(finished.error());
  }
  return program_waiting;
}

}  // namespace tessaryn::app
