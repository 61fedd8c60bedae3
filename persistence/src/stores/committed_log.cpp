#include "persistence/src/stores/committed_log.hpp"

#include <optional>
#include <string>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/json_lines.hpp"
#include "persistence/src/files/log_file.hpp"

namespace tessaryn::persistence {
namespace {

constexpr std::uint64_t kFirstTailBytes = std::uint64_t{64} * 1024;

// The end of the head's line within the tail of a log that starts at `tail_start` (just past
// a line feed, or the log's start), scanning its lines from the last: lines above the head may
// follow it. Nothing when the tail does not show it as expected.
std::optional<std::uint64_t> head_line_end(std::string_view tail, std::uint64_t tail_start,
                                           domain::SchoolVersion head) {
  const std::vector<json::LogLine> lines = json::nonblank_lines(tail);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    auto envelope = json::read_json_line(line->text, line->number, event_envelope_record(),
                                         json::Context::event());
    if (!envelope || envelope->version < head) return std::nullopt;
    if (envelope->version > head) continue;
    const std::size_t line_end =
        static_cast<std::size_t>(line->text.data() - tail.data()) + line->text.size();
    const std::size_t line_feed = tail.find('\n', line_end);
    return tail_start + (line_feed == std::string_view::npos ? tail.size() : line_feed + 1);
  }
  return std::nullopt;
}

}  // namespace

std::expected<CommittedEnd, StoreError> find_committed_end(FileSystem& files,
                                                           const std::filesystem::path& log,
                                                           domain::SchoolVersion head) {
  if (head > 0) {
    for (std::uint64_t wanted = kFirstTailBytes;; wanted *= 4) {
      auto tail = files.read_file_tail(log, wanted);
      if (!tail) return std::unexpected(tail.error());
      if (!*tail) break;
      std::string_view bytes = (*tail)->bytes;
      std::uint64_t start = (*tail)->file_size - bytes.size();
      if (start > 0) {
        // The piece begins inside a line: it starts after the first line feed.
        const std::size_t first_feed = bytes.find('\n');
        if (first_feed == std::string_view::npos) continue;
        bytes.remove_prefix(first_feed + 1);
        start += first_feed + 1;
      }
      if (auto end = head_line_end(bytes, start, head)) {
        return CommittedEnd{.committed_size = *end, .file_size = (*tail)->file_size};
      }
      if (start == 0) break;
    }
  }
  auto committed = read_committed_log(files, log, head, head == 0 ? 0 : head - 1);
  if (!committed) return std::unexpected(committed.error());
  return CommittedEnd{.committed_size = committed->committed_size,
                      .file_size = committed->file_size};
}

std::expected<CommittedLog, StoreError> read_committed_log(FileSystem& files,
                                                           const std::filesystem::path& log,
                                                           domain::SchoolVersion head,
                                                           domain::SchoolVersion parse_after) {
  auto text = read_log(files, log);
  if (!text) return std::unexpected(text.error());
  CommittedLog committed;
  committed.file_size = text->text.size();
  const std::string_view usable = text->usable();
  domain::SchoolVersion lines = 0;
  for (const json::LogLine& line : json::nonblank_lines(usable)) {
    if (lines == head) break;
    const domain::SchoolVersion expected = ++lines;
    const std::size_t line_end =
        static_cast<std::size_t>(line.text.data() - usable.data()) + line.text.size();
    const std::size_t line_feed = usable.find('\n', line_end);
    committed.committed_size = line_feed == std::string_view::npos ? usable.size() : line_feed + 1;
    if (expected <= parse_after) continue;

    auto envelope = json::read_json_line(line.text, line.number, event_envelope_record(),
                                         json::Context::event());
    if (!envelope) {
      return std::unexpected(StoreError::json(log.string() + ": " + envelope.error().message));
    }
    if (envelope->version != expected) {
      return std::unexpected(StoreError::io(log.string() + ": line " + std::to_string(line.number) +
                                            " holds version " + std::to_string(envelope->version) +
                                            ", expected " + std::to_string(expected)));
    }
    committed.envelopes.push_back(std::move(*envelope));
  }
  if (lines < head) {
    return std::unexpected(StoreError::io(log.string() + ": holds " + std::to_string(lines) +
                                          " events, the head names version " +
                                          std::to_string(head)));
  }
  return committed;
}

}  // namespace tessaryn::persistence
