#pragma once

#include <cstddef>
#include <string_view>

#include "json/src/error.hpp"
#include "json/src/value.hpp"

namespace tessaryn::json {

// Arrays and objects may nest this deep; one level more fails the parse.
inline constexpr std::size_t kMaxNesting = 127;

// Parses exactly one JSON value (RFC 8259, strictly): white space only blank, tab, line feed
// and carriage return; nothing but white space after the value; no leading zeros; escapes
// and surrogate pairs resolved; invalid UTF-8 rejected. Errors carry the offset at which
// parsing stopped.
Result<Value> parse(std::string_view text);

}  // namespace tessaryn::json
