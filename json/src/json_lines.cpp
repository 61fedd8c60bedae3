/*
 * Splits a log into its numbered non-blank lines and leaves out an unfinished last line. Only the
 * text after the last line feed is tested for completeness; earlier lines are passed on unparsed.
 */
#include "json/src/json_lines.hpp"

#include "json/src/utf8.hpp"

namespace tessaryn::json {

bool is_complete_last_line(std::string_view text) {
  return !is_blank(text) && is_valid_utf8(text) && parse(text).has_value();
}

// For `{}` and a line feed followed by `{"a"`, the tail starts at 3 and does not parse, so 3 is
// returned.
std::size_t complete_lines_size(std::string_view log) {
  const std::size_t last_feed = log.rfind('\n');
  const std::size_t tail_start = last_feed == std::string_view::npos ? 0 : last_feed + 1;
  return is_complete_last_line(log.substr(tail_start)) ? log.size() : tail_start;
}

std::vector<LogLine> nonblank_lines(std::string_view log) {
  std::vector<LogLine> lines;
  std::size_t number = 0;
  log = log.substr(0, complete_lines_size(log));
  while (!log.empty()) {
    // Blank lines are counted too, so numbers match positions in the log.
    ++number;
    const std::size_t line_feed = log.find('\n');
    std::string_view text = log.substr(0, line_feed);
    log.remove_prefix(line_feed == std::string_view::npos ? log.size() : line_feed + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (!is_blank(text)) lines.push_back(LogLine{.number = number, .text = text});
  }
  return lines;
}

std::size_t count_nonblank_lines(std::string_view log) { return nonblank_lines(log).size(); }

std::string json_line(std::string_view record_text) {
  std::string line;
  line.reserve(record_text.size() + 1);
  line.append(record_text);
  line.push_back('\n');
  return line;
}

}  // namespace tessaryn::json
