/*
 * Reads JSON Lines logs whole and appends single records to them. Reading keeps the full text but
 * marks how much of it is usable, and counting works on that part alone. Appending first fetches
 * the final segment from the log's end, repairs it if needed, and then adds the new line, so its
 * cost does not grow with the number of earlier lines.
 */
#include "persistence/src/files/log_file.hpp"

#include "persistence/src/files/stored_record_limit.hpp"
#include "persistence/src/files/text_file.hpp"

namespace tessaryn::persistence {
namespace {

constexpr std::uint64_t kFirstTailBytes = std::uint64_t{64} * 1024;

// The final segment of a log, after its last line feed, read from the log's end.
struct FinalSegment {
  std::string text;
  std::uint64_t start = 0;  // its offset in the log
};

std::expected<std::optional<FinalSegment>, StoreError> read_final_segment(
    FileSystem& files, const std::filesystem::path& path) {
  // Widens the tail from 64 KiB to 256 KiB, 1 MiB and so on until it holds a line feed or the
  // whole file; a last line longer than the tail would otherwise look cut off at its front.
  for (std::uint64_t wanted = kFirstTailBytes;; wanted *= 4) {
    auto tail = files.read_file_tail(path, wanted);
    if (!tail) return std::unexpected(tail.error());
    if (!*tail) return std::optional<FinalSegment>();
    const std::string& bytes = (*tail)->bytes;
    const std::size_t last_feed = bytes.rfind('\n');
    const bool whole_file = bytes.size() >= (*tail)->file_size;
    if (last_feed == std::string::npos && !whole_file) continue;
    const std::size_t segment_start = last_feed == std::string::npos ? 0 : last_feed + 1;
    // For a file of 100000 bytes, a tail of 65536 and its last feed at index 65000, the segment
    // starts at 65001 in the tail, is 535 bytes long and has offset 99465 in the log.
    return FinalSegment{.text = bytes.substr(segment_start),
                        .start = (*tail)->file_size - (bytes.size() - segment_start)};
  }
}

}  // namespace

std::expected<LogText, StoreError> read_log(FileSystem& files, const std::filesystem::path& path) {
  auto content = files.read_file(path);
  if (!content) return std::unexpected(content.error());
  LogText log;
  if (!*content) return log;
  log.text = std::move(**content);
  log.usable_size = json::complete_lines_size(log.text);
  // Only the usable part is checked, since a torn append may end in the middle of a character.
  if (auto valid = require_utf8(log.usable(), path); !valid) return std::unexpected(valid.error());
  return log;
}

std::expected<std::uint64_t, StoreError> count_nonblank_lines(FileSystem& files,
                                                              const std::filesystem::path& path) {
  auto log = read_log(files, path);
  if (!log) return std::unexpected(log.error());
  return json::count_nonblank_lines(log->usable());
}

std::expected<void, StoreError> append_json_line(FileSystem& files,
                                                 const std::filesystem::path& path,
                                                 std::string_view record_text) {
  // An inner line feed would split the record into two lines for every later reader, so it is
  // refused before the log is touched.
  if (record_text.find('\n') != std::string_view::npos) {
    return std::unexpected(StoreError::io(path.string() + ": a log line cannot hold a line feed"));
  }
  if (auto fits = check_stored_record_size(record_text); !fits) return fits;
  auto segment = read_final_segment(files, path);
  if (!segment) return std::unexpected(segment.error());
  std::string line;
  // No segment means a missing log, and an empty one means that the log is empty or ends in a line
  // feed; neither needs repair.
  if (*segment && !(*segment)->text.empty()) {
    if (json::is_complete_last_line((*segment)->text)) {
      // The missing feed travels in the same write as the new record, so no separate append is
      // needed.
      line.push_back('\n');
    } else if (auto cut = files.truncate_file(path, (*segment)->start); !cut) {
      // If the torn segment cannot be cut off, nothing is appended, as the record would join it on
      // one line.
      return cut;
    }
  }
  line += json::json_line(record_text);
  return files.append_to_file(path, line);
}

}  // namespace tessaryn::persistence
