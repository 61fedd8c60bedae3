#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// One non-blank, line-feed-terminated line of a log.
struct LogLine {
  std::string text;          // without the line feed and a carriage return directly before it
  std::uint64_t end_offset;  // the file offset just past its line feed
};

// A log as its readers see it. Every completed append ends in a line feed, so text after the
// last line feed is a torn append: it is left out, never an error.
struct LogContents {
  std::vector<LogLine> lines;       // in file order; blank lines skipped
  std::uint64_t complete_size = 0;  // bytes up to and including the last line feed
  bool torn_tail = false;           // bytes follow the last line feed
};

// Splits log text into its lines. Io when the terminated part is not valid UTF-8 (a torn tail
// may end inside a character and is not checked).
std::expected<LogContents, StoreError> split_log(std::string_view content,
                                                 const std::filesystem::path& path);

// Reads a log; a missing log is empty.
std::expected<LogContents, StoreError> read_log(FileSystem& files,
                                                const std::filesystem::path& path);

// The number of non-blank terminated lines; a missing log counts 0.
std::expected<std::uint64_t, StoreError> count_nonblank_lines(FileSystem& files,
                                                              const std::filesystem::path& path);

// Appends the line and a line feed in one write, flushed to the device; the log is created
// when missing. A torn tail left by an earlier failed append is cut off first, so the new line
// never joins it.
std::expected<void, StoreError> append_line(FileSystem& files, const std::filesystem::path& path,
                                            std::string_view line);

}  // namespace tessaryn::persistence
