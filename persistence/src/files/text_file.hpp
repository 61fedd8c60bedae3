#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// The whole file as UTF-8 text, or nothing when it does not exist. Text that is not valid
// UTF-8 is Io.
std::expected<std::optional<std::string>, StoreError> read_text_file(
    FileSystem& files, const std::filesystem::path& path);

// The text inside a gzip file, or nothing when it does not exist. Damaged compressed data, a
// file or content larger than any a writer makes (kMaxStoredRecordBytes) and text that is not
// valid UTF-8 are Io.
std::expected<std::optional<std::string>, StoreError> read_gzip_text_file(
    FileSystem& files, const std::filesystem::path& path);

// Io unless the bytes are valid UTF-8; `path` names the file in the message.
std::expected<void, StoreError> require_utf8(std::string_view bytes,
                                             const std::filesystem::path& path);

}  // namespace tessaryn::persistence
