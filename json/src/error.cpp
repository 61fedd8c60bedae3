/*
 * Builds the messages of the JSON layer's errors and places them in the source text. The factory
 * functions combine a description of the value found with the expectation and keep the value's end
 * offset. Only located_in() turns that offset into a line and column, since the factories do not
 * have the source text. Input text is cut before it enters a message through describe() or echo(),
 * so a huge string cannot make a huge message.
 */
#include "json/src/error.hpp"

#include <algorithm>
#include <cstdio>

#include "json/src/number_format.hpp"
#include "json/src/positional_number.hpp"
#include "json/src/utf8.hpp"

namespace tessaryn::json {
namespace {

// Input text echoed in a message is cut to this many bytes.
constexpr std::size_t kEchoLimit = 120;

// Turns the kNoOffset marker into an empty optional, which located_in() takes as a sign to add no
// position.
std::optional<std::size_t> offset_of(const Value& value) {
  if (value.end_offset() == Value::kNoOffset) return std::nullopt;
  return value.end_offset();
}

// Text in double quotes with a backslash before each quote and backslash and escapes for
// control characters, as a string literal shows it.
std::string quoted(std::string_view text) {
  // The cut is made before escaping, so the limit counts input bytes and the escaped result can be
  // longer.
  const std::string_view shown = utf8_prefix(text, kEchoLimit);
  std::string out = "\"";
  std::string_view rest = shown;
  while (!rest.empty()) {
    const Utf8Decoding decoding = decode_utf8(rest);
    // A byte that cannot be decoded is shown as U+FFFD and uses up exactly one byte, so the loop
    // always moves on and picks up again at the next byte.
    const char32_t c = decoding.decoded ? decoding.decoded->code_point : 0xFFFD;
    rest.remove_prefix(decoding.decoded ? decoding.decoded->length : 1);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case 0:
        out += "\\0";
        break;
      default:
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
          out += hex;
        } else {
          append_utf8(out, c);
        }
    }
  }
  out += '"';
  // The dots go after the closing quote, which sets them apart from dots that belong to the text.
  if (shown.size() < text.size()) out += "...";
  return out;
}

}  // namespace

Error Error::invalid_type(const Value& found, std::string_view expected) {
  return Error{
      .message = "invalid type: " + describe(found) + ", expected " + std::string(expected),
      .offset = offset_of(found)};
}

Error Error::invalid_value(const Value& found, std::string_view expected) {
  return invalid_value(describe(found), expected, found);
}

// Here `at` supplies only the position; the wording comes wholly from `found`.
Error Error::invalid_value(std::string_view found, std::string_view expected, const Value& at) {
  return Error{
      .message = "invalid value: " + std::string(found) + ", expected " + std::string(expected),
      .offset = offset_of(at)};
}

Error Error::invalid_length(std::size_t length, std::string_view expected, const Value& at) {
  return Error{
      .message = "invalid length " + std::to_string(length) + ", expected " + std::string(expected),
      .offset = offset_of(at)};
}

Error Error::missing_field(std::string_view key, const Value& at) {
  return Error{.message = "missing field `" + std::string(key) + "`", .offset = offset_of(at)};
}

Error Error::duplicate_field(std::string_view key, std::optional<std::size_t> offset) {
  return Error{.message = "duplicate field `" + std::string(key) + "`", .offset = offset};
}

Error Error::unknown_variant(std::string_view text, std::span<const std::string> names,
                             std::optional<std::size_t> offset) {
  // The empty list is handled here because expected_names() would give "one of " with nothing
  // after it.
  const std::string expectation =
      names.empty() ? "there are no variants" : "expected " + expected_names(names);
  return Error{.message = "unknown variant `" + echo(text) + "`, " + expectation, .offset = offset};
}

Error Error::custom(std::string message, const Value& at) {
  return Error{.message = std::move(message), .offset = offset_of(at)};
}

Error Error::located_in(std::string_view source, std::size_t first_line) const {
  if (!offset) return *this;
  // Keeps the substring and the column within the source if the offset lies past its end.
  const std::size_t end = std::min(*offset, source.size());
  const std::string_view before = source.substr(0, end);
  const auto line_feeds = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t last_line_feed = before.rfind('\n');
  const std::size_t column =
      last_line_feed == std::string_view::npos ? end : end - last_line_feed - 1;
  Error located = *this;
  located.message +=
      " at line " + std::to_string(first_line + line_feeds) + " column " + std::to_string(column);
  // With the offset cleared, a second call returns the error unchanged instead of adding another
  // position.
  located.offset.reset();
  return located;
}

// Arrays and objects are named by kind alone, without their contents.
std::string describe(const Value& value) {
  switch (value.kind()) {
    case Kind::null:
      return "null";
    case Kind::boolean:
      return value.as_boolean() ? "boolean `true`" : "boolean `false`";
    case Kind::unsigned_integer:
      return "integer `" + std::to_string(value.as_unsigned()) + "`";
    case Kind::signed_integer:
      return "integer `" + std::to_string(value.as_signed()) + "`";
    case Kind::floating:
      return "floating point `" + format_double_positional(value.as_floating()) + "`";
    case Kind::string:
      return "string " + quoted(value.as_string());
    case Kind::array:
      return "sequence";
    case Kind::object:
      return "map";
  }
  return "null";
}

// Unlike quoted(), this leaves control characters and quotes as they are.
std::string echo(std::string_view text) {
  const std::string_view shown = utf8_prefix(text, kEchoLimit);
  std::string out(shown);
  if (shown.size() < text.size()) out += "...";
  return out;
}

std::string expected_names(std::span<const std::string> names) {
  if (names.size() == 1) return "`" + names[0] + "`";
  if (names.size() == 2) return "`" + names[0] + "` or `" + names[1] + "`";
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += "`" + names[i] + "`";
  }
  return out;
}

// Only a count of exactly 1 takes the singular, so zero gives "0 elements".
std::string with_elements(std::string_view description, std::size_t count) {
  return std::string(description) + " with " + std::to_string(count) +
         (count == 1 ? " element" : " elements");
}

std::string elements_in_sequence(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " element in sequence" : " elements in sequence");
}

}  // namespace tessaryn::json
