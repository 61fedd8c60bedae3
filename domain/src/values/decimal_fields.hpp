#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaryn::domain {

void append_padded(std::string& out, std::uint64_t value, std::size_t width);
inline void append_two_digits(std::string& out, std::uint64_t value) {
  append_padded(out, value, 2);
}

// Reads fixed-layout text field by field. Once a step fails every later step fails too, so a
// caller may read all fields and check them together.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view text) : text_(text) {}

  // Exactly `count` ASCII digits.
  std::optional<std::uint32_t> digits(std::size_t count);
  // One or more digits read as a fraction of a second: the first nine give nanoseconds.
  std::optional<std::uint32_t> fraction();
  // "+" gives 1, "-" gives -1.
  std::optional<int> sign();
  bool literal(char c);
  // The next character, if any, without taking it.
  std::optional<char> peek() const;
  bool at_end() const { return !failed_ && position_ == text_.size(); }

 private:
  bool fail() {
    failed_ = true;
    return false;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace tessaryn::domain
