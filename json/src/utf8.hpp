#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaryn::json {

// One decoded code point and the number of bytes it took.
struct DecodedCodePoint {
  char32_t code_point = 0;
  std::size_t length = 0;
};

// Why a UTF-8 sequence could not be decoded.
enum class Utf8Fault { invalid, truncated };

// Decodes the well-formed UTF-8 sequence that starts `text` (no overlong forms, no
// surrogates, nothing above U+10FFFF). `truncated` means the text ends inside a sequence
// that could still have been valid. On a fault, `fault_length` is the length of the longest
// prefix that could still have begun a valid sequence (at least 1 for a non-empty text), so a
// decoder that replaces ill-formed input moves past exactly those bytes.
struct Utf8Decoding {
  std::optional<DecodedCodePoint> decoded;
  Utf8Fault fault = Utf8Fault::invalid;
  std::size_t fault_length = 0;
};
Utf8Decoding decode_utf8(std::string_view text);

bool is_valid_utf8(std::string_view text);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t code_point);

// True when the text holds nothing but White_Space characters (or nothing at all).
bool is_blank(std::string_view text);

// A surrogate or a value above U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

// The longest prefix of `text` of at most `limit` bytes that does not split a sequence.
std::string_view utf8_prefix(std::string_view text, std::size_t limit);

}  // namespace tessaryn::json
