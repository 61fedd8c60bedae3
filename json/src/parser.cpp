/*
 * Parses one JSON text into a Value by recursive descent. The entry function builds a Parser for
 * the call, and its value method picks the rule to run from the next byte; arrays and objects call
 * back into that method for their contents. All rules share one byte position that only moves
 * forward, together with counters for nesting and for values built. The first error is handed up
 * unchanged through every level and ends the parse, so no partial value is returned.
 */
#include "json/src/parser.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "json/src/utf8.hpp"

namespace tessaryn::json {
namespace {

bool is_json_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a character that is no hexadecimal digit, which parse_hex4 turns into an error.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Parser {
 public:
  Parser(std::string_view text, ParseLimits limits) : text_(text), limits_(limits) {}

  // parse_value stops right after the value, so text such as "1 2" is only caught here, by the
  // check that nothing but white space follows.
  Result<Value> parse_document() {
    skip_white_space();
    auto value = parse_value();
    if (!value) return value;
    skip_white_space();
    if (at_end()) return value;
    return std::unexpected(error_at(position_, "trailing characters"));
  }

 private:
  bool at_end() const { return position_ >= text_.size(); }
  // Must not be called at the end of the text, since indexing a string_view there is undefined;
  // callers check at_end first.
  char peek() const { return text_[position_]; }

  void skip_white_space() {
    while (!at_end() && is_json_white_space(peek())) ++position_;
  }

  // An error at the byte at `at`: its column is the one of that byte, counted from 1.
  Error error_at(std::size_t at, std::string message) const {
    // Adding one turns the 0-based index into a count of bytes up to and including that byte. The
    // minimum keeps the offset within the text.
    return Error{.message = std::move(message), .offset = std::min(at + 1, text_.size())};
  }
  Error error_at_end(std::string message) const {
    return Error{.message = std::move(message), .offset = text_.size()};
  }

  // Expects white space to be skipped already, and leaves the position just after the value's last
  // byte.
  Result<Value> parse_value() {
    if (at_end()) return std::unexpected(error_at_end("EOF while parsing a value"));
    // Counted before the value is built, so the container counts ahead of its contents: with a
    // limit of 2, "[1,2]" fails at the "2", the third value.
    if (++values_ > limits_.max_values) {
      return std::unexpected(
          error_at(position_, "more than " + std::to_string(limits_.max_values) + " values"));
    }
    Result<Value> value;
    switch (peek()) {
      case 'n':
        value = parse_literal("null", Value::null());
        break;
      case 't':
        value = parse_literal("true", Value::boolean(true));
        break;
      case 'f':
        value = parse_literal("false", Value::boolean(false));
        break;
      case '"': {
        auto text = parse_string();
        if (!text) return std::unexpected(std::move(text.error()));
        value = Value::string(std::move(*text));
        break;
      }
      case '[':
        value = parse_array();
        break;
      case '{':
        value = parse_object();
        break;
      default:
        if (peek() == '-' || is_digit(peek())) {
          value = parse_number();
        } else {
          return std::unexpected(error_at(position_, "expected value"));
        }
    }
    // The position is now one past the value, so this offset is exclusive; for "12" at the start
    // of the text it is 2.
    if (value) value->set_end_offset(position_);
    return value;
  }

  // Compares byte by byte so that the error points at the first wrong byte: "nulx" fails at the
  // "x", while "nul" fails as an early end. What follows the word is left to the caller, which
  // rejects "nullx" at its next check.
  Result<Value> parse_literal(std::string_view word, Value value) {
    for (const char expected : word) {
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing a value"));
      if (peek() != expected) return std::unexpected(error_at(position_, "expected ident"));
      ++position_;
    }
    return value;
  }

  // Checks the JSON number grammar by hand first and converts afterwards, because std::from_chars
  // accepts forms JSON forbids, such as leading zeros. Integers that fit 64 bits stay exact;
  // everything else becomes floating.
  Result<Value> parse_number() {
    const std::size_t begin = position_;
    const bool negative = peek() == '-';
    if (negative) ++position_;
    if (at_end()) return std::unexpected(error_at_end("EOF while parsing a value"));
    if (peek() == '0') {
      ++position_;
      // Without this check "01" would be read as 0 and the "1" reported as something unexpected
      // after it.
      if (!at_end() && is_digit(peek()))
        return std::unexpected(error_at(position_, "invalid number"));
    } else if (is_digit(peek())) {
      while (!at_end() && is_digit(peek())) ++position_;
    } else {
      return std::unexpected(error_at(position_, "invalid number"));
    }
    // A fraction or an exponent makes the number floating even when its value is whole, as in
    // "1.0" or "1e2".
    bool integer = true;
    if (!at_end() && peek() == '.') {
      integer = false;
      ++position_;
      if (auto digits = expect_digits(); !digits) return std::unexpected(std::move(digits.error()));
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
      integer = false;
      ++position_;
      if (!at_end() && (peek() == '+' || peek() == '-')) ++position_;
      if (auto digits = expect_digits(); !digits) return std::unexpected(std::move(digits.error()));
    }
    const std::string_view lexeme = text_.substr(begin, position_ - begin);
    if (integer) {
      if (!negative) {
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
        // An integer too large for 64 bits, such as 18446744073709551616, fails here and falls
        // through to the floating conversion below.
        if (ec == std::errc() && end == lexeme.data() + lexeme.size()) {
          return Value::unsigned_integer(value);
        }
      } else {
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
        // "-0" is a floating value: a signed integer is always negative.
        if (ec == std::errc() && end == lexeme.data() + lexeme.size() && value < 0) {
          return Value::signed_integer(value);
        }
      }
    }
    return parse_floating(lexeme);
  }

  // Requires at least one digit and consumes the whole run, so "1." and "1e+" fail.
  Result<void> expect_digits() {
    if (at_end()) return std::unexpected(error_at_end("EOF while parsing a value"));
    if (!is_digit(peek())) return std::unexpected(error_at(position_, "invalid number"));
    while (!at_end() && is_digit(peek())) ++position_;
    return {};
  }

  // Called with the position already past the number, so position_ - 1 in the errors is the
  // number's last byte.
  Result<Value> parse_floating(std::string_view lexeme) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
    // This code covers both overflow and underflow, so the lexeme itself has to tell which one
    // happened.
    if (ec == std::errc::result_out_of_range) {
      // Too small a magnitude reads as zero; too large a one has no value.
      if (decimal_exponent(lexeme) > 0) {
        return std::unexpected(error_at(position_ - 1, "number out of range"));
      }
      // The sign survives underflow: "-1e-400" gives -0.0.
      return Value::floating(lexeme.front() == '-' ? -0.0 : 0.0);
    }
    if (ec != std::errc() || !std::isfinite(value)) {
      return std::unexpected(error_at(position_ - 1, "number out of range"));
    }
    return Value::floating(value);
  }

  // The power of ten of the lexeme's first significant digit, roughly: positive for a
  // magnitude of at least one.
  static long long decimal_exponent(std::string_view lexeme) {
    long long digits_before_point = 0;
    long long leading_fraction_zeros = 0;
    bool seen_nonzero = false;
    bool after_point = false;
    std::size_t i = lexeme.front() == '-' ? 1 : 0;
    for (; i < lexeme.size() && lexeme[i] != 'e' && lexeme[i] != 'E'; ++i) {
      const char c = lexeme[i];
      if (c == '.') {
        after_point = true;
      } else if (!after_point) {
        // Zeros ahead of the first significant digit do not count, so the "0" of "0.5" adds
        // nothing.
        if (seen_nonzero || c != '0') {
          seen_nonzero = true;
          ++digits_before_point;
        }
      } else if (!seen_nonzero) {
        if (c == '0') {
          ++leading_fraction_zeros;
        } else {
          seen_nonzero = true;
        }
      }
    }
    long long exponent = 0;
    if (i < lexeme.size()) {
      const std::string_view text = lexeme.substr(i + 1);
      const bool negative = !text.empty() && text.front() == '-';
      const std::size_t start =
          (!text.empty() && (text.front() == '-' || text.front() == '+')) ? 1 : 0;
      for (std::size_t j = start; j < text.size(); ++j) {
        // Stops accumulating once the exponent reaches a thousand million, so a very long run of
        // exponent digits cannot overflow; the sign of the sum is all the caller needs.
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[j] - '0');
      }
      if (negative) exponent = -exponent;
    }
    // "123e400" gives 3 + 400 = 403, an overflow; "0.001e-400" gives -2 - 400 = -402, an
    // underflow.
    const long long base = digits_before_point > 0 ? digits_before_point : -leading_fraction_zeros;
    return base + exponent;
  }

  // Reads from the opening quotation mark to just past the closing one and returns the text with
  // escapes resolved. Object keys and string values both come through here.
  Result<std::string> parse_string() {
    ++position_;  // the opening quotation mark
    std::string out;
    while (true) {
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing a string"));
      const char c = peek();
      if (c == '"') {
        ++position_;
        return out;
      }
      if (c == '\\') {
        ++position_;
        if (auto escape = parse_escape(out); !escape)
          return std::unexpected(std::move(escape.error()));
        continue;
      }
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20) {
        return std::unexpected(error_at(
            position_, "control character (\\u0000-\\u001F) found while parsing a string"));
      }
      // ASCII bytes are copied directly; only lead bytes of longer sequences, or stray bytes, go
      // to the decoder.
      if (byte < 0x80) {
        out.push_back(c);
        ++position_;
        continue;
      }
      const Utf8Decoding decoding = decode_utf8(text_.substr(position_));
      if (!decoding.decoded) {
        // A sequence cut off by the end of the text is reported as an early end, not as an invalid
        // character.
        if (decoding.fault == Utf8Fault::truncated) {
          return std::unexpected(error_at_end("EOF while parsing a string"));
        }
        return std::unexpected(error_at(position_, "invalid unicode code point"));
      }
      out.append(text_.substr(position_, decoding.decoded->length));
      position_ += decoding.decoded->length;
    }
  }

  // Starts after the backslash and appends the resolved character to the string being built. The
  // position moves past the escape letter before the switch, which is why the error for an unknown
  // letter steps back by one.
  Result<void> parse_escape(std::string& out) {
    if (at_end()) return std::unexpected(error_at_end("EOF while parsing a string"));
    const char c = peek();
    ++position_;
    switch (c) {
      case '"':
        out.push_back('"');
        return {};
      case '\\':
        out.push_back('\\');
        return {};
      case '/':
        out.push_back('/');
        return {};
      case 'b':
        out.push_back('\b');
        return {};
      case 'f':
        out.push_back('\f');
        return {};
      case 'n':
        out.push_back('\n');
        return {};
      case 'r':
        out.push_back('\r');
        return {};
      case 't':
        out.push_back('\t');
        return {};
      case 'u':
        return parse_unicode_escape(out);
      default:
        return std::unexpected(error_at(position_ - 1, "invalid escape"));
    }
  }

  // Reads exactly four digits, most significant first, so the result is at most 0xFFFF: "00e9"
  // gives 0xE9.
  Result<char32_t> parse_hex4() {
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing a string"));
      const int digit = hex_digit(peek());
      if (digit < 0) return std::unexpected(error_at(position_, "invalid escape"));
      value = value * 16 + static_cast<char32_t>(digit);
      ++position_;
    }
    return value;
  }

  // Starts after the "u". A code unit outside the surrogate range is a character by itself; a high
  // surrogate must be followed at once by a second escape holding a low one, since neither half
  // can be encoded as UTF-8 alone.
  Result<void> parse_unicode_escape(std::string& out) {
    auto first = parse_hex4();
    if (!first) return std::unexpected(std::move(first.error()));
    if (*first >= 0xDC00 && *first <= 0xDFFF) {
      return std::unexpected(error_at(position_ - 1, "lone leading surrogate in hex escape"));
    }
    if (*first < 0xD800 || *first > 0xDBFF) {
      append_utf8(out, *first);
      return {};
    }
    for (const char expected : {'\\', 'u'}) {
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing a string"));
      if (peek() != expected) {
        return std::unexpected(error_at(position_, "unexpected end of hex escape"));
      }
      ++position_;
    }
    auto second = parse_hex4();
    if (!second) return std::unexpected(std::move(second.error()));
    if (*second < 0xDC00 || *second > 0xDFFF) {
      return std::unexpected(error_at(position_ - 1, "lone leading surrogate in hex escape"));
    }
    // Each half carries ten bits. For D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    append_utf8(out, 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00));
    return {};
  }

  // Consumes the opening bracket and counts one more level, which bounds how deep the recursion
  // can go on the call stack. The check comes before the position moves, so the error points at
  // the bracket that is one too many. Each successful return from an array or object lowers the
  // count again; error returns need not, as they end the parse.
  Result<void> enter() {
    if (++depth_ > kMaxNesting) {
      return std::unexpected(error_at(position_, "recursion limit exceeded"));
    }
    ++position_;
    return {};
  }

  Result<Value> parse_array() {
    if (auto entered = enter(); !entered) return std::unexpected(std::move(entered.error()));
    Value array = Value::array();
    skip_white_space();
    // The empty array is settled before the loop, so a "]" where an element is due can only follow
    // a comma.
    if (!at_end() && peek() == ']') {
      ++position_;
      --depth_;
      return array;
    }
    while (true) {
      skip_white_space();
      auto element = parse_value();
      if (!element) return element;
      array.push(std::move(*element));
      skip_white_space();
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing a list"));
      if (peek() == ']') {
        ++position_;
        --depth_;
        return array;
      }
      if (peek() != ',') return std::unexpected(error_at(position_, "expected `,` or `]`"));
      ++position_;
      skip_white_space();
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing a value"));
      // Checked here because parse_value would report the bracket only as "expected value".
      if (peek() == ']') return std::unexpected(error_at(position_, "trailing comma"));
    }
  }

  Result<Value> parse_object() {
    if (auto entered = enter(); !entered) return std::unexpected(std::move(entered.error()));
    Value object = Value::object();
    skip_white_space();
    if (!at_end() && peek() == '}') {
      ++position_;
      --depth_;
      return object;
    }
    while (true) {
      skip_white_space();
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing an object"));
      // An empty object has already returned, so a closing brace at this point comes after a
      // comma.
      if (peek() == '}') return std::unexpected(error_at(position_, "trailing comma"));
      if (peek() != '"') return std::unexpected(error_at(position_, "key must be a string"));
      auto key = parse_string();
      if (!key) return std::unexpected(std::move(key.error()));
      // Taken before white space is skipped, so it marks the byte right after the key's closing
      // quotation mark. RecordTable uses it to place duplicate-field errors.
      const std::size_t key_end = position_;
      skip_white_space();
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing an object"));
      if (peek() != ':') return std::unexpected(error_at(position_, "expected `:`"));
      ++position_;
      skip_white_space();
      auto value = parse_value();
      if (!value) return value;
      // Keys are not compared with earlier ones: a repeated key is pushed as a further member, and
      // readers decide what it means.
      object.push(Member{.key = std::move(*key), .value = std::move(*value), .key_end = key_end});
      skip_white_space();
      if (at_end()) return std::unexpected(error_at_end("EOF while parsing an object"));
      if (peek() == '}') {
        ++position_;
        --depth_;
        return object;
      }
      if (peek() != ',') return std::unexpected(error_at(position_, "expected `,` or `}`"));
      ++position_;
    }
  }

  // A view, not a copy: the caller's text must stay alive while the parse runs.
  std::string_view text_;
  const ParseLimits limits_;
  std::size_t position_ = 0;
  // Containers open at the moment, unlike values_, which never goes down.
  std::size_t depth_ = 0;
  std::size_t values_ = 0;
};

}  // namespace

// Each call gets its own Parser, so position and counters start at zero and limits apply per text.
Result<Value> parse(std::string_view text, ParseLimits limits) {
  return Parser(text, limits).parse_document();
}

}  // namespace tessaryn::json
