#include "persistence/src/stores/committed_log.hpp"

#include <string>

#include "json/src/context.hpp"
#include "json/src/json_lines.hpp"
#include "persistence/src/files/log_file.hpp"

namespace tessaryn::persistence {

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
    committed.committed_size = usable.find('\n', line_end) + 1;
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
