#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/src/utf8.hpp"

namespace tessaryn::domain {

// One decoded UTF-8 sequence. An ill-formed sequence gives U+FFFD, `valid` false and the
// length of the bytes it covers (at least 1), so decoding always moves forward.
struct DecodedCodePoint {
  char32_t value;
  std::size_t length;
  bool valid;
};

DecodedCodePoint decode_code_point(std::string_view text, std::size_t offset);

using json::is_valid_utf8;

// The code points of the text; ill-formed sequences become U+FFFD.
std::u32string to_code_points(std::string_view text);
// A surrogate or a value above U+10FFFF is written as U+FFFD.
using json::append_utf8;
std::string to_utf8(std::u32string_view code_points);

// Length in Unicode scalar values (an ill-formed sequence counts as one).
std::size_t code_point_count(std::string_view text);

// Unicode White_Space and Alphabetic properties.
bool is_white_space(char32_t code_point);
bool is_alphabetic(char32_t code_point);

// Removes leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);

// Full case mappings of the root locale: one character may become several ("ß" gives "SS").
std::string to_upper_full(std::string_view text);
// The lower-case form used as a sort key.
std::string to_lower_full(std::string_view text);

// Same length in bytes and every byte equal once ASCII A-Z are mapped to a-z; every other
// byte, non-ASCII letters included, must match exactly.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace tessaryn::domain
