#include "persistence/src/stores/committed_log.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/json_lines.hpp"
#include "json/src/utf8.hpp"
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

// What a reading of a piece of the log's end found: what it wanted, that it wants a longer
// piece, or that the log must be read from its start.
enum class PieceReading : std::uint8_t { done, wants_more, read_whole_log };

// Hands `read` ever longer pieces of the log's end (each four times the last), each beginning
// at the start of a line, with its offset in the log and the log's size, until it is done.
// False when the log is to be read from its start instead: `read` said so, or the piece reached
// the log's start without its being done, or there is no log.
template <class Read>
std::expected<bool, StoreError> read_from_log_end(FileSystem& files,
                                                  const std::filesystem::path& log, Read&& read) {
  for (std::uint64_t wanted = kFirstTailBytes;; wanted *= 4) {
    auto tail = files.read_file_tail(log, wanted);
    if (!tail) return std::unexpected(tail.error());
    if (!*tail) return false;
    std::string_view bytes = (*tail)->bytes;
    std::uint64_t start = (*tail)->file_size - bytes.size();
    if (start > 0) {
      // The piece begins inside a line: it starts after the first line feed.
      const std::size_t first_feed = bytes.find('\n');
      if (first_feed == std::string_view::npos) continue;
      bytes.remove_prefix(first_feed + 1);
      start += first_feed + 1;
    }
    const PieceReading reading = read(bytes, start, (*tail)->file_size);
    if (reading == PieceReading::done) return true;
    if (reading == PieceReading::read_whole_log || start == 0) return false;
  }
}

// The envelopes of versions `after` + 1 to `last` among the lines of `tail`, scanning from the
// last line: lines above `last` may follow them. With `from_newest_restore` they begin at the
// newest restore among them, which holds the whole school. wants_more when the tail begins after
// the first of them; read_whole_log when a line does not parse or breaks the sequence.
PieceReading envelopes_in_tail(std::string_view tail, domain::SchoolVersion last,
                               domain::SchoolVersion after, bool from_newest_restore,
                               std::vector<EventEnvelope>& found) {
  found.clear();
  const std::vector<json::LogLine> lines = json::nonblank_lines(tail);
  domain::SchoolVersion expected = last;
  bool at_restore = false;
  for (auto line = lines.rbegin(); line != lines.rend() && expected > after && !at_restore;
       ++line) {
    if (!json::is_valid_utf8(line->text)) return PieceReading::read_whole_log;
    auto envelope = json::read_json_line(line->text, line->number, event_envelope_record(),
                                         json::Context::event());
    if (!envelope) return PieceReading::read_whole_log;
    if (found.empty() && envelope->version > last) continue;
    if (envelope->version != expected) return PieceReading::read_whole_log;
    at_restore = from_newest_restore && envelope->event.get_if<domain::StateRestored>() != nullptr;
    found.push_back(std::move(*envelope));
    --expected;
  }
  if (expected > after && !at_restore) return PieceReading::wants_more;
  std::ranges::reverse(found);
  return PieceReading::done;
}

}  // namespace

std::expected<CommittedEnd, StoreError> find_committed_end(FileSystem& files,
                                                           const std::filesystem::path& log,
                                                           domain::SchoolVersion head) {
  if (head > 0) {
    std::optional<CommittedEnd> end;
    auto found = read_from_log_end(
        files, log, [&](std::string_view piece, std::uint64_t start, std::uint64_t file_size) {
          const std::optional<std::uint64_t> line_end = head_line_end(piece, start, head);
          if (!line_end) return PieceReading::wants_more;
          end = CommittedEnd{.committed_size = *line_end, .file_size = file_size};
          return PieceReading::done;
        });
    if (!found) return std::unexpected(found.error());
    if (*found) return *end;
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

std::expected<std::vector<EventEnvelope>, StoreError> read_committed_tail(
    FileSystem& files, const std::filesystem::path& log, domain::SchoolVersion last,
    domain::SchoolVersion after, bool from_newest_restore) {
  if (last <= after) return std::vector<EventEnvelope>{};
  // From the first version on, the whole log is wanted anyway, unless a restore ends the replay.
  if (after > 0 || from_newest_restore) {
    std::vector<EventEnvelope> envelopes;
    auto found =
        read_from_log_end(files, log, [&](std::string_view piece, std::uint64_t, std::uint64_t) {
          return envelopes_in_tail(piece, last, after, from_newest_restore, envelopes);
        });
    if (!found) return std::unexpected(found.error());
    if (*found) return envelopes;
  }
  auto committed = read_committed_log(files, log, last, after);
  if (!committed) return std::unexpected(committed.error());
  return std::move(committed->envelopes);
}

}  // namespace tessaryn::persistence
