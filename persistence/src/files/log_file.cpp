#include "persistence/src/files/log_file.hpp"

#include "domain/src/values/unicode_text.hpp"
#include "persistence/src/files/text_file.hpp"

namespace tessaryn::persistence {

std::expected<LogContents, StoreError> split_log(std::string_view content,
                                                 const std::filesystem::path& path) {
  LogContents log;
  const std::size_t last_feed = content.rfind('\n');
  if (last_feed == std::string_view::npos) {
    log.torn_tail = !content.empty();
    return log;
  }
  log.complete_size = last_feed + 1;
  log.torn_tail = log.complete_size < content.size();
  const std::string_view complete = content.substr(0, log.complete_size);
  if (auto valid = require_utf8(complete, path); !valid) return std::unexpected(valid.error());

  for (std::size_t start = 0; start < complete.size();) {
    const std::size_t feed = complete.find('\n', start);
    std::string_view line = complete.substr(start, feed - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!domain::trim_white_space(line).empty()) log.lines.push_back({std::string(line), feed + 1});
    start = feed + 1;
  }
  return log;
}

std::expected<LogContents, StoreError> read_log(FileSystem& files,
                                                const std::filesystem::path& path) {
  auto content = files.read_file(path);
  if (!content) return std::unexpected(content.error());
  if (!*content) return LogContents{};
  return split_log(**content, path);
}

std::expected<std::uint64_t, StoreError> count_nonblank_lines(FileSystem& files,
                                                              const std::filesystem::path& path) {
  auto log = read_log(files, path);
  if (!log) return std::unexpected(log.error());
  return log->lines.size();
}

std::expected<void, StoreError> append_line(FileSystem& files, const std::filesystem::path& path,
                                            std::string_view line) {
  if (line.find('\n') != std::string_view::npos) {
    return std::unexpected(StoreError::io(path.string() + ": a log line cannot hold a line feed"));
  }
  auto content = files.read_file(path);
  if (!content) return std::unexpected(content.error());
  if (*content && !(*content)->empty() && !(*content)->ends_with('\n')) {
    const std::size_t last_feed = (*content)->rfind('\n');
    const std::uint64_t keep = last_feed == std::string::npos ? 0 : last_feed + 1;
    if (auto cut = files.truncate_file(path, keep); !cut) return cut;
  }
  std::string record;
  record.reserve(line.size() + 1);
  record.append(line);
  record.push_back('\n');
  return files.append_to_file(path, record);
}

}  // namespace tessaryn::persistence
