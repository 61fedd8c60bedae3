#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// The file operations the stores are built on. Every failure is a StoreError of kind Io.
// Each mutating call is one durable step: when it returns success its effect has been flushed
// to the storage device, including the directory entry it created, renamed or removed. Tests
// wrap an implementation to fail at a chosen step.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates the folder and every missing parent, each private to the user (0700). An existing
  // folder is no error; an existing non-folder is.
  virtual std::expected<void, StoreError> create_directories(const std::filesystem::path& path) = 0;

  virtual std::expected<bool, StoreError> exists(const std::filesystem::path& path) = 0;

  // The names of the folder's entries, in the order the system lists them.
  virtual std::expected<std::vector<std::string>, StoreError> list_directory(
      const std::filesystem::path& path) = 0;

  // The whole file, or nothing when it does not exist.
  virtual std::expected<std::optional<std::string>, StoreError> read_file(
      const std::filesystem::path& path) = 0;

  // The last `max_bytes` bytes of a file (all of a shorter one) and the file's size, or nothing
  // when it does not exist: a log's end is read without reading all of it.
  struct Tail {
    std::string bytes;
    std::uint64_t file_size = 0;
  };
  virtual std::expected<std::optional<Tail>, StoreError> read_file_tail(
      const std::filesystem::path& path, std::uint64_t max_bytes) {
    auto content = read_file(path);
    if (!content) return std::unexpected(content.error());
    if (!*content) return std::optional<Tail>();
    const std::uint64_t size = (*content)->size();
    const std::uint64_t start = size > max_bytes ? size - max_bytes : 0;
    return Tail{.bytes = (*content)->substr(static_cast<std::size_t>(start)), .file_size = size};
  }

  // Creates or truncates the file (0600, never through a symbolic link), writes every byte,
  // flushes it and closes it.
  virtual std::expected<void, StoreError> write_file(const std::filesystem::path& path,
                                                     std::string_view bytes) = 0;

  // Adds the bytes at the end of the file in one write, creating it (0600) when missing; an
  // existing file is never truncated and a symbolic link is refused.
  virtual std::expected<void, StoreError> append_to_file(const std::filesystem::path& path,
                                                         std::string_view bytes) = 0;

  // Cuts the file to its first `size` bytes.
  virtual std::expected<void, StoreError> truncate_file(const std::filesystem::path& path,
                                                        std::uint64_t size) = 0;

  // Renames `from` over `to`, replacing `to` when it exists.
  virtual std::expected<void, StoreError> rename_replacing(const std::filesystem::path& from,
                                                           const std::filesystem::path& to) = 0;

  // Removes one file; a missing file is no error.
  virtual std::expected<void, StoreError> remove_file(const std::filesystem::path& path) = 0;

  // Removes a folder with everything in it; a missing folder is no error.
  virtual std::expected<void, StoreError> remove_all(const std::filesystem::path& path) = 0;
};

}  // namespace tessaryn::persistence
