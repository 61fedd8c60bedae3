#include "persistence/src/files/log_file.hpp"

#include "persistence/src/files/text_file.hpp"

namespace tessaryn::persistence {
namespace {

// Where the final segment without line feed begins: just past the last line feed.
std::size_t torn_tail_start(std::string_view text) {
  const std::size_t last_feed = text.rfind('\n');
  return last_feed == std::string_view::npos ? 0 : last_feed + 1;
}

}  // namespace

std::expected<LogText, StoreError> read_log(FileSystem& files, const std::filesystem::path& path) {
  auto content = files.read_file(path);
  if (!content) return std::unexpected(content.error());
  LogText log;
  if (!*content) return log;
  log.text = std::move(**content);
  log.usable_size = torn_tail_start(log.text);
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
  if (*content && torn_tail_start(**content) < (*content)->size()) {
    if (auto cut = files.truncate_file(path, torn_tail_start(**content)); !cut) return cut;
  }
  return files.append_to_file(path, json::json_line(record_text));
}

}  // namespace tessaryn::persistence
