/*
 * Appends JSON tokens to one string as the calls arrive, keeping a stack of open containers and an
 * after-key flag instead of a tree. Values pass through before_value(), which places commas and
 * line breaks, so the scalar methods add nothing but their own text. The first refused value is
 * remembered while writing goes on, and finish() returns it in place of the text. Nesting is
 * checked by assertions alone, so callers must pair begin and end calls and give each object
 * member a key first.
 */
#include "json/src/writer.hpp"

#include <cassert>
#include <cmath>
#include <utility>

#include "json/src/number_format.hpp"
#include "json/src/utf8.hpp"

namespace tessaryn::json {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

Writer::Writer(Layout layout, Unwritable unwritable) : layout_(layout), unwritable_(unwritable) {}

// `depth` is the number of containers around what comes next: depth 2 gives a line feed and four
// spaces in the pretty layout.
void Writer::line_break(std::size_t depth) {
  if (layout_ != Layout::pretty) return;
  out_.push_back('\n');
  out_.append(depth * 2, ' ');
}

void Writer::before_value() {
  // key() has already counted this member and written its comma. Going on from here would put a
  // second comma after the colon once the count is above zero.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  assert(!level.is_object && "a value inside an object needs a key first");
  if (level.count > 0) out_.push_back(',');
  ++level.count;
  line_break(levels_.size());
}

Writer& Writer::key(std::string_view key) {
  assert(!levels_.empty() && levels_.back().is_object && !after_key_);
  Level& level = levels_.back();
  if (level.count > 0) out_.push_back(',');
  ++level.count;
  line_break(levels_.size());
  write_quoted(key);
  out_ += layout_ == Layout::pretty ? ": " : ":";
  after_key_ = true;
  return *this;
}

Writer& Writer::begin_object() {
  before_value();
  out_.push_back('{');
  levels_.push_back(Level{.is_object = true});
  return *this;
}

Writer& Writer::begin_array() {
  before_value();
  out_.push_back('[');
  levels_.push_back(Level{.is_object = false});
  return *this;
}

void Writer::close(char bracket) {
  assert(!levels_.empty() && !after_key_);
  // The count has to be read before the level is popped, and the break comes after the pop so that
  // the bracket lines up with the outer level. A pretty `[1]` indents the 1 by two spaces and the
  // bracket by none, while an empty container stays on one line.
  const bool had_content = levels_.back().count > 0;
  levels_.pop_back();
  if (had_content) line_break(levels_.size());
  out_.push_back(bracket);
}

Writer& Writer::end_object() {
  assert(levels_.back().is_object);
  close('}');
  return *this;
}

Writer& Writer::end_array() {
  assert(!levels_.back().is_object);
  close(']');
  return *this;
}

Writer& Writer::null() {
  before_value();
  out_ += "null";
  return *this;
}

Writer& Writer::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
  return *this;
}

Writer& Writer::integer(std::int64_t value) {
  before_value();
  out_ += std::to_string(value);
  return *this;
}

Writer& Writer::unsigned_integer(std::uint64_t value) {
  before_value();
  out_ += std::to_string(value);
  return *this;
}

Writer& Writer::number(double value) {
  // This test stands before before_value() because null() makes that call itself; making it twice
  // would count the element twice and add a stray comma. A refused number still writes null, which
  // keeps the structure intact until finish() discards the text.
  if (!std::isfinite(value)) {
    if (unwritable_ == Unwritable::refuse) {
      refuse("floating point `" + format_double(value) + "` has no JSON form");
    }
    return null();
  }
  before_value();
  // Zero of either sign is written 0.0.
  out_ += format_double(value == 0.0 ? 0.0 : value);
  return *this;
}

Writer& Writer::string(std::string_view text) {
  before_value();
  write_quoted(text);
  return *this;
}

void Writer::write_quoted(std::string_view text) {
  out_.push_back('"');
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    // ASCII is handled byte by byte below. Anything from 0x80 up is decoded as a whole sequence
    // and, if valid, copied unescaped.
    if (byte >= 0x80) {
      const Utf8Decoding decoding = decode_utf8(text);
      if (decoding.decoded) {
        out_.append(text.substr(0, decoding.decoded->length));
        text.remove_prefix(decoding.decoded->length);
      } else {
        if (unwritable_ == Unwritable::refuse)
          refuse("a string that is not valid UTF-8 has no JSON form");
        // These three bytes are U+FFFD. Dropping a single input byte lets decoding resume at the
        // next one, so a string of just E2 82 yields two replacement characters.
        out_ += "\xEF\xBF\xBD";
        text.remove_prefix(1);
      }
      continue;
    }
    text.remove_prefix(1);
    switch (byte) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\f':
        out_ += "\\f";
        break;
      case '\r':
        out_ += "\\r";
        break;
      default:
        if (byte < 0x20) {
          out_ += "\\u00";
          out_.push_back(kHexDigits[byte >> 4]);
          out_.push_back(kHexDigits[byte & 0x0F]);
        } else {
          out_.push_back(static_cast<char>(byte));
        }
    }
  }
  out_.push_back('"');
}

// Recurses once per nesting level and hands the same key order down to nested objects. Dispatch is
// by stored kind, so a floating 12 is written 12.0 and does not turn into an integer.
Writer& Writer::value(const Value& value, KeyOrder order) {
  switch (value.kind()) {
    case Kind::null:
      return null();
    case Kind::boolean:
      return boolean(value.as_boolean());
    case Kind::unsigned_integer:
      return unsigned_integer(value.as_unsigned());
    case Kind::signed_integer:
      return integer(value.as_signed());
    case Kind::floating:
      return number(value.as_floating());
    case Kind::string:
      return string(value.as_string());
    case Kind::array:
      begin_array();
      for (const Value& element : value.elements()) this->value(element, order);
      return end_array();
    case Kind::object:
      begin_object();
      for (const Member* member : ordered_members(value, order)) {
        key(member->key);
        this->value(member->value, order);
      }
      return end_object();
  }
  return *this;
}

void Writer::refuse(std::string message) {
  // Later refusals are ignored, so the caller learns of the earliest one.
  if (!error_) error_ = Error{.message = std::move(message)};
}

// Callable on an rvalue only, as in `std::move(writer).finish()`, because it moves the text or the
// error out and leaves the writer spent.
Result<std::string> Writer::finish() && {
  assert(levels_.empty() && !after_key_ && "finish() needs every container closed");
  if (error_) return std::unexpected(std::move(*error_));
  return std::move(out_);
}

}  // namespace tessaryn::json
