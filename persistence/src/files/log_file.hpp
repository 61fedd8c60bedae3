#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/json_lines.hpp"
#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// A JSON Lines log read whole. Every completed append ends with a line feed; a final segment
// without one counts when it is a complete line (json::is_complete_last_line), and is else
// left by an append that failed (and said so): it is left out, never an error.
struct LogText {
  std::string text;             // the whole file
  std::size_t usable_size = 0;  // json::complete_lines_size of the text

  std::string_view usable() const { return std::string_view(text).substr(0, usable_size); }
};

// Reads a log; a missing log is empty. Io when its usable part is not valid UTF-8.
std::expected<LogText, StoreError> read_log(FileSystem& files, const std::filesystem::path& path);

// The number of non-blank lines, a torn final segment not counted; a missing log counts 0.
// The lines are not parsed.
std::expected<std::uint64_t, StoreError> count_nonblank_lines(FileSystem& files,
                                                              const std::filesystem::path& path);

// Appends one compact record and a line feed in one write, flushed to the device; the log is
// created when missing. A record beyond kMaxStoredRecordBytes is TooLarge and writes nothing. Only
// the log's end is read: a torn final segment is cut off first, so the new line never joins it, and
// a complete last line without its line feed gets it first.
std::expected<void, StoreError> append_json_line(FileSystem& files,
                                                 const std::filesystem::path& path,
                                                 std::string_view record_text);

// Every non-blank line of a log read with `reader`, in file order; a missing log is empty. The
// first line that fails ends the read with Json; no partial list is returned.
template <class R>
std::expected<std::vector<json::read_type_t<R>>, StoreError> read_json_lines(
    FileSystem& files, const std::filesystem::path& path, const R& reader,
    const json::Context& context = json::Context::stored()) {
  auto log = read_log(files, path);
  if (!log) return std::unexpected(log.error());
  return json_step(json::read_json_lines(log->usable(), reader, context));
}

}  // namespace tessaryn::persistence
