#include "json/src/json_lines.hpp"

#include "json/src/utf8.hpp"

namespace tessaryn::json {

std::vector<LogLine> nonblank_lines(std::string_view log) {
  std::vector<LogLine> lines;
  std::size_t number = 0;
  for (std::size_t line_feed = log.find('\n'); line_feed != std::string_view::npos;
       line_feed = log.find('\n')) {
    ++number;
    std::string_view text = log.substr(0, line_feed);
    log.remove_prefix(line_feed + 1);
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
