#include "persistence/src/files/log_file.hpp"

#include "json/src/parser.hpp"
#include "persistence/src/files/text_file.hpp"

namespace tessaryn::persistence {
namespace {

// Where the final segment without line feed begins (the size when there is none).
std::size_t final_segment_start(std::string_view text) {
  const std::size_t last_feed = text.rfind('\n');
  return last_feed == std::string_view::npos ? 0 : last_feed + 1;
}

bool is_torn(std::string_view segment) {
  if (segment.empty()) return false;
  auto value = json::parse(segment);
  return !value && value.error().end_of_input;
}

}  // namespace

std::expected<LogText, StoreError> read_log(FileSystem& files, const std::filesystem::path& path) {
  auto content = files.read_file(path);
  if (!content) return std::unexpected(content.error());
  LogText log;
  if (!*content) return log;
  log.text = std::move(**content);
  const std::size_t tail = final_segment_start(log.text);
  log.usable_size = is_torn(std::string_view(log.text).substr(tail)) ? tail : log.text.size();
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
  if (record_text.find('\n') != std::string_view::npos) {
    return std::unexpected(StoreError::io(path.string() + ": a log line cannot hold a line feed"));
  }
  auto content = files.read_file(path);
  if (!content) return std::unexpected(content.error());
  std::string line;
  if (*content && !(*content)->empty() && !(*content)->ends_with('\n')) {
    const std::string_view text = **content;
    const std::size_t tail = final_segment_start(text);
    if (is_torn(text.substr(tail))) {
      if (auto cut = files.truncate_file(path, tail); !cut) return cut;
    } else {
      line.push_back('\n');
    }
  }
  line += json::json_line(record_text);
  return files.append_to_file(path, line);
}

}  // namespace tessaryn::persistence
