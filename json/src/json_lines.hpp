#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/parser.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::json {

// One line of a JSON Lines log that is not blank.
struct LogLine {
  // 1-based, counting every line of the log, blank ones included.
  std::size_t number = 0;
  // Without its line feed and a carriage return directly before it.
  std::string_view text = {};
};

// Whether text after a log's last line feed is a whole line written without its line feed:
// valid UTF-8 that parses as one JSON value. Anything else there is a torn append (a record's
// text that was cut never parses, since its closing bracket comes last).
bool is_complete_last_line(std::string_view text);

// The length of the part of a log that holds its lines: up to its last line feed, and the
// text after it when that is a complete last line; what lies beyond is a torn append.
std::size_t complete_lines_size(std::string_view log);

// The lines of a log, split at line feeds, a complete last line without one included, without
// those that are empty or hold only white space (the Unicode White_Space property). A torn
// append at the end is left out.
std::vector<LogLine> nonblank_lines(std::string_view log);

std::size_t count_nonblank_lines(std::string_view log);

// One record's compact text as a log line: the text and a line feed, to be written at once.
std::string json_line(std::string_view record_text);

// Reads one log line as exactly one JSON value with `reader`. A failure's message ends with
// " at line {line_number} column C".
template <class R>
Result<read_type_t<R>> read_json_line(std::string_view line, std::size_t line_number,
                                      const R& reader, const Context& context = Context::stored()) {
  auto value = parse(line);
  if (!value) return std::unexpected(value.error().located_in(line, line_number));
  auto record = read_with(reader, *value, context);
  if (!record) return std::unexpected(record.error().located_in(line, line_number));
  return std::move(*record);
}

// Reads every non-blank line with `reader`, in file order; the first line that fails ends
// the read with its error, and no record is returned.
template <class R>
Result<std::vector<read_type_t<R>>> read_json_lines(std::string_view log, const R& reader,
                                                    const Context& context = Context::stored()) {
  std::vector<read_type_t<R>> records;
  for (const LogLine& line : nonblank_lines(log)) {
    auto record = read_json_line(line.text, line.number, reader, context);
    if (!record) return std::unexpected(std::move(record.error()));
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace tessaryn::json
