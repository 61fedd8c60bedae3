/*
 * Reads stored text, plain or gzip-compressed, into a string whose UTF-8 has been checked. A
 * missing file passes through as an empty optional, so callers can tell it from a failed read and
 * from an empty file. Both readers end in require_utf8, and the gzip reader bounds the size twice:
 * the compressed file before inflating and the text while inflating.
 */
#include "persistence/src/files/text_file.hpp"

#include "domain/src/values/unicode_text.hpp"
#include "persistence/src/files/gzip.hpp"

namespace tessaryn::persistence {

std::expected<void, StoreError> require_utf8(std::string_view bytes,
                                             const std::filesystem::path& path) {
  if (domain::is_valid_utf8(bytes)) return {};
  return std::unexpected(StoreError::io(path.string() + ": stream did not contain valid UTF-8"));
}

std::expected<std::optional<std::string>, StoreError> read_text_file(
    FileSystem& files, const std::filesystem::path& path) {
  auto content = files.read_file(path);
  // Returns early for both a failed read and a missing file, so the dereference below has text.
  if (!content || !*content) return content;
  if (auto valid = require_utf8(**content, path); !valid) return std::unexpected(valid.error());
  return content;
}

std::expected<std::optional<std::string>, StoreError> read_gzip_text_file(
    FileSystem& files, const std::filesystem::path& path) {
  // No writer makes a larger member, so a larger file is not read into memory.
  const std::size_t largest_member = gzip_member_bound(kMaxStoredRecordBytes);
  // When the file fits the bound, its tail is the whole file.
  auto tail = files.read_file_tail(path, largest_member);
  if (!tail) return std::unexpected(tail.error());
  if (!*tail) return std::optional<std::string>();
  // The bytes are capped at the bound, so only file_size can show that the file was longer.
  if ((*tail)->file_size > largest_member) {
    return std::unexpected(StoreError::io(path.string() +
                                          ": gzip: " + std::to_string((*tail)->file_size) +
                                          " bytes, more than a stored record compresses to"));
  }
  auto text = gzip_decompress((*tail)->bytes, kMaxStoredRecordBytes);
  if (!text) {
    return std::unexpected(StoreError::io(path.string() + ": " + text.error().description()));
  }
  if (auto valid = require_utf8(*text, path); !valid) return std::unexpected(valid.error());
  return std::optional<std::string>(std::move(*text));
}

}  // namespace tessaryn::persistence
