#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

#include "json/src/error.hpp"
#include "json/src/value.hpp"

namespace tessaryn::json {

// Arrays and objects may nest this deep; one level more fails the parse.
inline constexpr std::size_t kMaxNesting = 127;

// What one parse may build. A parsed value takes many times the memory of its text (an empty
// array is two bytes of text and a whole `Value`), so a text from outside is read with a bound
// on its values.
struct ParseLimits {
  // Values of every kind, members' values and array elements included; one more fails.
  std::size_t max_values = std::numeric_limits<std::size_t>::max();
};

// Parses exactly one JSON value (RFC 8259, strictly): white space only blank, tab, line feed
// and carriage return; nothing but white space after the value; no leading zeros; escapes
// and surrogate pairs resolved; invalid UTF-8 rejected. Errors carry the offset at which
// parsing stopped.
Result<Value> parse(std::string_view text, ParseLimits limits = {});

}  // namespace tessaryn::json
