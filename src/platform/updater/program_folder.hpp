#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace tessaryn::app {

// Whether this user may replace `folder`: write both it and the folder that holds it.
std::expected<void, std::string> check_folder_replaceable(const std::filesystem::path& folder);

// A new name beside `folder` (same parent, hidden): ".NAME.PURPOSE-" and 12 random hexadecimal
// digits. Nothing is made.
std::expected<std::filesystem::path, std::string> new_sibling_name(
    const std::filesystem::path& folder, std::string_view purpose);

// Makes the empty folder `made` with the permissions of `like`.
std::expected<void, std::string> make_folder_like(const std::filesystem::path& made,
                                                  const std::filesystem::path& like);

// Flushes what was written under `folder` to the device.
std::expected<void, std::string> flush_folder_tree(const std::filesystem::path& folder);

// Flushes the names in `folder` (not what they hold) to the device.
void flush_folder_entries(const std::filesystem::path& folder);

// Removes `folder` and everything in it (nothing when it is missing); folders in it that
// their owner may not write are made writable first.
std::expected<void, std::string> remove_folder_tree(const std::filesystem::path& folder);

// The steps on disk that an installation is made of (tests interrupt them part-way).
struct FolderMoves {
  // Exchanges two paths in one step; fails with EINVAL or ENOSYS where the file system cannot.
  std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)>
      exchange;
  // Renames the first path to the second, replacing a file there.
  std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)> rename;
  // Puts an unpacked package on the device: flush_folder_tree.
  std::function<std::expected<void, std::string>(const std::filesystem::path&)> flush;
};

// renameat2 with RENAME_EXCHANGE, rename, and flush_folder_tree.
FolderMoves system_folder_moves();

// Whether `error`, from FolderMoves::exchange, says that the file system cannot exchange.
bool exchange_unsupported(std::error_code error);

// An exclusive lock on a program folder, between processes: one changes it at a time.
class ProgramFolderLock {
 public:
  // Takes the lock without waiting; fails when another process holds it.
  static std::expected<ProgramFolderLock, std::string> acquire(const std::filesystem::path& folder);

  ProgramFolderLock(ProgramFolderLock&& other) noexcept;
  ProgramFolderLock& operator=(ProgramFolderLock&& other) noexcept;
  ProgramFolderLock(const ProgramFolderLock&) = delete;
  ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;
  ~ProgramFolderLock();

 private:
  explicit ProgramFolderLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

// Moves the entries of `incoming` into `folder` and those of `folder` into `outgoing` (made
// when missing), `program` last, renamed over the old one: `folder/program` is a whole
// program, old or new, at every step. The installation record stays where it is. Picks up
// wherever an earlier run stopped.
std::expected<void, std::string> move_entries_in(const std::filesystem::path& folder,
                                                 const std::filesystem::path& incoming,
                                                 const std::filesystem::path& outgoing,
                                                 std::string_view program,
                                                 const FolderMoves& moves);

// Whether move_entries_in has renamed the program in: from then on nothing can be undone.
bool program_moved_in(const std::filesystem::path& incoming, std::string_view program);

// Undoes what move_entries_in did before its program moved in, wherever it (or an earlier
// run of this) stopped: `folder` gets its entries back from `outgoing`, `incoming` its own.
std::expected<void, std::string> move_entries_back(const std::filesystem::path& folder,
                                                   const std::filesystem::path& incoming,
                                                   const std::filesystem::path& outgoing,
                                                   std::string_view program,
                                                   const FolderMoves& moves);

}  // namespace tessaryn::app
