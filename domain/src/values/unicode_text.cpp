/*
 * Works on UTF-8 text by code point, and leaves character properties and case mapping to ICU.
 * decode_code_point is the base of the scanning functions: they advance by the length it returns,
 * and it turns malformed bytes into replacement characters instead of failing. Case conversion
 * takes a separate path through an ICU string and back.
 */
#include "domain/src/values/unicode_text.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>

namespace tessaryn::domain {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string to_utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString from_utf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

DecodedCodePoint decode_code_point(std::string_view text, std::size_t offset) {
  const json::Utf8Decoding decoding = json::decode_utf8(text.substr(offset));
  if (!decoding.decoded) {
    // The length is at least 1 so that the loops stepping by it always move forward and end.
    return {kReplacementCharacter, std::max<std::size_t>(decoding.fault_length, 1), false};
  }
  return {decoding.decoded->code_point, decoding.decoded->length, true};
}

std::u32string to_code_points(std::string_view text) {
  std::u32string out;
  for (std::size_t offset = 0; offset < text.size();) {
    const DecodedCodePoint decoded = decode_code_point(text, offset);
    out.push_back(decoded.value);
    offset += decoded.length;
  }
  return out;
}

std::string to_utf8(std::u32string_view code_points) {
  std::string out;
  for (char32_t code_point : code_points) append_utf8(out, code_point);
  return out;
}

std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count) {
    offset += decode_code_point(text, offset).length;
  }
  return count;
}

bool is_white_space(char32_t code_point) {
  return u_isUWhiteSpace(static_cast<UChar32>(code_point)) != 0;
}

bool is_alphabetic(char32_t code_point) {
  return u_isUAlphabetic(static_cast<UChar32>(code_point)) != 0;
}

// Malformed bytes count as text and are kept. The result is a view into the caller's text and must
// not outlive it.
std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const DecodedCodePoint decoded = decode_code_point(text, begin);
    if (!decoded.valid || !is_white_space(decoded.value)) break;
    begin += decoded.length;
  }
  std::size_t end = begin;
  // UTF-8 is decoded forwards, so the end is found by remembering where the last non-space
  // character stopped. For "  a b  ", begin is 2, end moves to 3 and then 5, and the result is "a
  // b". Text of white space alone leaves end equal to begin, which gives an empty view.
  for (std::size_t offset = begin; offset < text.size();) {
    const DecodedCodePoint decoded = decode_code_point(text, offset);
    offset += decoded.length;
    if (!decoded.valid || !is_white_space(decoded.value)) end = offset;
  }
  return text.substr(begin, end - begin);
}

std::string to_upper_full(std::string_view text) {
  icu::UnicodeString unicode = from_utf8(text);
  // The root locale keeps the result independent of the system language. Full mapping can change
  // the length: "ß" becomes "SS".
  unicode.toUpper(icu::Locale::getRoot());
  return to_utf8(unicode);
}

std::string to_lower_full(std::string_view text) {
  icu::UnicodeString unicode = from_utf8(text);
  unicode.toLower(icu::Locale::getRoot());
  return to_utf8(unicode);
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Bytes outside A to Z are compared as they are, so "É" and "é" differ.
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace tessaryn::domain
