#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// The temporary file beside a target: the target's full name plus ".tmp" ("head.json.tmp",
// "12.json.gz.tmp"). For the roster store's targets, which all end in ".json", this is also the
// name that replacing the extension "json" by "json.tmp" gives.
std::filesystem::path temporary_path(const std::filesystem::path& target);

// Replaces the target whole with one stored record (TooLarge beyond kMaxStoredRecordBytes,
// before anything is written): the bytes go to the temporary file (created or truncated, written,
// flushed, closed), which is then renamed over the target and the folder synced. On failure the
// target keeps its previous content (or stays absent) and the temporary file is removed.
std::expected<void, StoreError> replace_file_atomic(FileSystem& files,
                                                    const std::filesystem::path& target,
                                                    std::string_view bytes);

// The same with the bytes stored as one gzip member; the limit holds for the bytes before
// compression.
std::expected<void, StoreError> replace_file_atomic_gzip(FileSystem& files,
                                                         const std::filesystem::path& target,
                                                         std::string_view bytes);

}  // namespace tessaryn::persistence
