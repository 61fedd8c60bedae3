/*
 * Turns free text into a name for one file or folder. Characters are replaced first, then the ends
 * are trimmed, the rest is cut to the byte limit, and the ends are trimmed again. The text is
 * walked by code point, so a multi-byte character is never split.
 */
#include "exporters/src/files/safe_file_name.hpp"

#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::exporters {

namespace {

constexpr std::string_view kReserved = "\"*/:<>?\\|";

// The ASCII controls, DEL, and the C1 controls from 0x80 to 0x9F.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

std::string_view trim_dots(std::string_view text) {
  const std::size_t first = text.find_first_not_of('.');
  // Text of dots alone, or empty text, has no first character to keep; without this the length
  // below would be computed from npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of('.') - first + 1);
}

std::string_view trim_name(std::string_view text) {
  return domain::trim_white_space(trim_dots(domain::trim_white_space(text)));
}

// Replaces the reserved characters; control characters that are white space are kept for the
// trim and become a space afterwards, the others become "-".
std::string replace_reserved(std::string_view text, bool keep_white_space_controls) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const domain::DecodedCodePoint decoded = domain::decode_code_point(text, at);
    const char32_t c = decoded.value;
    // The range check must precede the cast: U+012A cut to one byte would be 0x2A, "*".
    if (c < 0x80 && kReserved.find(static_cast<char>(c)) != std::string_view::npos) {
      out += '-';
    } else if (is_control(c)) {
      if (!domain::is_white_space(c)) {
        out += '-';
      } else if (keep_white_space_controls) {
        domain::append_utf8(out, c);
      } else {
        out += ' ';
      }
    } else {
      domain::append_utf8(out, c);
    }
    at += decoded.length;
  }
  return out;
}

// Stops before the character that would pass the limit: with 199 bytes taken and a two-byte
// character next, 201 exceeds 200 and the cut stays at 199.
std::string_view cut_to_bytes(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + domain::decode_code_point(text, end).length;
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace

std::string safe_file_name(std::string_view text) {
  // Kept in a variable because trim_name returns a view into it.
  const std::string replaced = replace_reserved(text, true);
  std::string name = replace_reserved(trim_name(replaced), false);
  // The cut can leave a space or dot at the new end, hence the second trim. The views point into
  // `name`, so a new string is built before the assignment.
  name = std::string(trim_name(cut_to_bytes(name, kMaxSafeNameBytes)));
  if (name.empty()) return "untitled";
  return name;
}

}  // namespace tessaryn::exporters
