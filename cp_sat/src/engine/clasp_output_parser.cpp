// clasp's default output, as it prints it with -q0 at verbosity 1:
//   Answer: 3            the next line is the model: the shown names (our atom numbers)
//   12 40 41 77          separated by single blanks, possibly empty
//   Optimization: 1153   the model's cost
//   Progression : [ 72;1157] (Error: 15.0694)    a proven lower bound and the best cost
//   OPTIMUM FOUND | SATISFIABLE | UNSATISFIABLE | UNKNOWN
//   INTERRUPTED  : 1     in the summary after a signal or a time limit
//   Bounds       : [1066;1153]                   in the summary of an unfinished optimization
//   Time         : 10.035s (Solving: 8.73s ...)  in the summary, after the lines above

#include <algorithm>
#include <charconv>

#include "cp_sat/src/engine/clasp_output_parser.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

constexpr std::size_t kOutputStartBytes = 160;

std::optional<std::int64_t> first_bound(std::string_view line) {
  const std::size_t open = line.find('[');
  if (open == std::string_view::npos) return std::nullopt;
  std::size_t begin = open + 1;
  while (begin < line.size() && line[begin] == ' ') ++begin;
  std::int64_t value = 0;
  const auto result = std::from_chars(line.data() + begin, line.data() + line.size(), value);
  if (result.ec != std::errc() || result.ptr == line.data() + line.size() || *result.ptr != ';') {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string ClaspOutputParser::output_start() const {
  if (first_bytes_.empty()) return "nothing";
  constexpr char kHex[] = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : first_bytes_) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '"' || c == '\\') {
      text += {'\\', c};
    } else if (byte < 0x20 || byte >= 0x7f) {
      text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    } else {
      text += c;
    }
  }
  return text + (more_than_first_bytes_ ? "...\"" : "\"");
}

void ClaspOutputParser::feed(std::string_view bytes, ClaspOutputListener& listener) {
  const std::size_t kept = std::min(bytes.size(), kOutputStartBytes - first_bytes_.size());
  first_bytes_.append(bytes.substr(0, kept));
  more_than_first_bytes_ = more_than_first_bytes_ || kept < bytes.size();
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) {
      partial_line_.append(bytes);
      return;
    }
    if (partial_line_.empty()) {
      handle_line(bytes.substr(0, newline), listener);
    } else {
      partial_line_.append(bytes.substr(0, newline));
      handle_line(partial_line_, listener);
      partial_line_.clear();
    }
    bytes.remove_prefix(newline + 1);
  }
}

void ClaspOutputParser::finish(ClaspOutputListener& listener) {
  if (partial_line_.empty()) return;
  std::string last;
  last.swap(partial_line_);
  handle_line(last, listener);
}

void ClaspOutputParser::handle_line(std::string_view line, ClaspOutputListener& listener) {
  if (expect_model_line_) {
    expect_model_line_ = false;
    handle_model_line(line, listener);
    return;
  }
  if (line.starts_with("Answer:")) {
    expect_model_line_ = true;
    return;
  }
  if (line == "OPTIMUM FOUND") {
    result_ = ClaspResult::kOptimumFound;
  } else if (line == "SATISFIABLE") {
    result_ = ClaspResult::kSatisfiable;
  } else if (line == "UNSATISFIABLE") {
    result_ = ClaspResult::kUnsatisfiable;
  } else if (line == "UNKNOWN") {
    result_ = ClaspResult::kUnknown;
  } else if (line.starts_with("INTERRUPTED")) {
    interrupted_ = true;
  } else if (line.starts_with("Progression") || line.starts_with("Bounds")) {
    if (auto bound = first_bound(line)) listener.on_lower_bound(*bound);
  } else if (line.starts_with("Time") && result_ != ClaspResult::kNone) {
    summary_read_ = true;
  }
  listener.on_other_line(line);
}

void ClaspOutputParser::handle_model_line(std::string_view line, ClaspOutputListener& listener) {
  atoms_.clear();
  const char* cursor = line.data();
  const char* const end = line.data() + line.size();
  while (cursor != end) {
    std::int32_t atom = 0;
    const auto result = std::from_chars(cursor, end, atom);
    if (result.ec != std::errc() || (result.ptr != end && *result.ptr != ' ')) {
      format_error_ = "clasp printed a model that does not read as a list of atoms: \"" +
                      std::string(line.substr(0, 80)) + "\"";
      return;
    }
    atoms_.push_back(atom);
    cursor = result.ptr == end ? end : result.ptr + 1;
  }
  listener.on_model(atoms_);
}

}  // namespace tessaryn::cp_sat::engine
