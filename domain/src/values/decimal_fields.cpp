/*
 * Writes zero-padded numbers and reads fixed-layout text through a cursor. A step that matches
 * moves the position past what it read; a mismatch sets the failed flag, which makes the later
 * steps fail as well. A caller can therefore read a whole layout and test the results once.
 */
#include "domain/src/values/decimal_fields.hpp"

namespace tessaryn::domain {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Pads but never cuts: 7 at width 2 gives 07, while 123 stays 123.
void append_padded(std::string& out, std::uint64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::optional<std::uint32_t> FieldCursor::digits(std::size_t count) {
  // position_ never passes the end of the text, so the subtraction cannot wrap.
  if (failed_ || text_.size() - position_ < count) {
    fail();
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text_[position_ + i];
    if (!is_digit(c)) {
      fail();
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  position_ += count;
  return value;
}

std::optional<std::uint32_t> FieldCursor::fraction() {
  std::uint32_t nanoseconds = 0;
  std::size_t count = 0;
  while (!failed_ && position_ < text_.size() && is_digit(text_[position_])) {
    if (count < 9)
      nanoseconds = nanoseconds * 10 + static_cast<std::uint32_t>(text_[position_] - '0');
    ++count;
    ++position_;
  }
  if (failed_ || count == 0) {
    fail();
    return std::nullopt;
  }
  // Scales short fractions to nanoseconds: .5 is read as 5 and becomes 500000000. Digits past the
  // ninth were taken but not counted in.
  for (std::size_t i = count; i < 9; ++i) nanoseconds *= 10;
  return nanoseconds;
}

std::optional<int> FieldCursor::sign() {
  const std::optional<char> next = peek();
  if (next != '+' && next != '-') {
    fail();
    return std::nullopt;
  }
  ++position_;
  return *next == '+' ? 1 : -1;
}

bool FieldCursor::literal(char c) {
  if (failed_ || position_ >= text_.size() || text_[position_] != c) return fail();
  ++position_;
  return true;
}

std::optional<char> FieldCursor::peek() const {
  if (failed_ || position_ >= text_.size()) return std::nullopt;
  return text_[position_];
}

}  // namespace tessaryn::domain
