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
  // False for a final segment that no line feed ends.
  bool terminated = true;
};

// The lines of a log, split at line feeds, without those that are empty or hold only
// white space (the Unicode White_Space property).
std::vector<LogLine> nonblank_lines(std::string_view log);

std::size_t count_nonblank_lines(std::string_view log);

// One record's compact text as a log line: the text and a line feed, to be written at once.
std::string json_line(std::string_view record_text);

// Reads every non-blank line as one JSON value with `reader`, in file order. The first line
// that fails ends the read, its message ending with " at line L column C" counted in the
// whole log. A final segment without line feed is read like the others, except that one
// ending inside a value (a torn last append) is left out instead of failing the log.
template <class R>
Result<std::vector<read_type_t<R>>> read_json_lines(std::string_view log, const R& reader,
                                                    const Context& context = Context::stored()) {
  std::vector<read_type_t<R>> records;
  for (const LogLine& line : nonblank_lines(log)) {
    auto value = parse(line.text);
    if (!value) {
      if (!line.terminated && value.error().end_of_input) break;
      return std::unexpected(value.error().located_in(line.text, line.number));
    }
    auto record = read_with(reader, *value, context);
    if (!record) return std::unexpected(record.error().located_in(line.text, line.number));
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace tessaryn::json
