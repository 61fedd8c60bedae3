#pragma once

#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// The file system of a POSIX system. Files are created 0600 and folders 0700, files are written
// through O_NOFOLLOW so a planted symbolic link is refused, every write is flushed with fsync and
// its close checked, and the parent folder is synced after an entry is created, renamed or
// removed.
class PosixFileSystem final : public FileSystem {
 public:
  std::expected<void, StoreError> create_directories(const std::filesystem::path& path) override;
  std::expected<bool, StoreError> exists(const std::filesystem::path& path) override;
  std::expected<std::vector<std::string>, StoreError> list_directory(
      const std::filesystem::path& path) override;
  std::expected<std::optional<std::string>, StoreError> read_file(
      const std::filesystem::path& path) override;
  std::expected<std::optional<Tail>, StoreError> read_file_tail(const std::filesystem::path& path,
                                                                std::uint64_t max_bytes) override;
  std::expected<void, StoreError> write_file(const std::filesystem::path& path,
                                             std::string_view bytes) override;
  std::expected<void, StoreError> append_to_file(const std::filesystem::path& path,
                                                 std::string_view bytes) override;
  std::expected<void, StoreError> truncate_file(const std::filesystem::path& path,
                                                std::uint64_t size) override;
  std::expected<void, StoreError> rename_replacing(const std::filesystem::path& from,
                                                   const std::filesystem::path& to) override;
  std::expected<void, StoreError> remove_file(const std::filesystem::path& path) override;
  std::expected<void, StoreError> remove_all(const std::filesystem::path& path) override;
};

}  // namespace tessaryn::persistence
