#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

// What the export needs of the platform's file system. Each platform supplies its own
// definitions; failures carry the operating system's message and the path.
namespace tessaryn::exporters {

// Creates the folder and any missing parents; an existing folder is fine.
std::expected<void, std::string> create_folders(const std::filesystem::path& folder);

// Fails when the folder is a link or belongs to another user: made in a folder that others may
// write to, it would take the documents where that user chose.
std::expected<void, std::string> check_own_folder(const std::filesystem::path& folder);

// Writes the bytes beside the target and renames them over it once flushed, so the target
// holds either its old content or all of the new, never a part.
std::expected<void, std::string> write_file_replacing(const std::filesystem::path& target,
                                                      std::string_view bytes);

}  // namespace tessaryn::exporters
