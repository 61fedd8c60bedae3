/*
 * Converts between UTF-8 bytes and code points. decode_utf8 reads one sequence from the front of a
 * view; is_valid_utf8 and is_blank call it in a loop, dropping the bytes it consumed, and give up
 * at the first fault. append_utf8 goes the other way, and utf8_prefix finds its cut from byte
 * patterns alone, without decoding.
 */
#include "json/src/utf8.hpp"

namespace tessaryn::json {

Utf8Decoding decode_utf8(std::string_view text) {
  // The fault length stays 0 here, so a caller that skips by it must test for empty text first or
  // it would not advance.
  if (text.empty()) return {.decoded = std::nullopt, .fault = Utf8Fault::truncated};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {.decoded = DecodedCodePoint{lead, 1}};

  std::size_t length = 0;
  char32_t code_point = 0;
  // The allowed range of the second byte, which rules out overlong forms, surrogates and
  // code points above U+10FFFF.
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they end in the one-byte fault
  // below, together with stray continuation bytes and leads from 0xF5 up.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;
    // 0xED 0xA0 would begin 0xD800, the first surrogate.
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return {.decoded = std::nullopt, .fault = Utf8Fault::invalid, .fault_length = 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size()) {
      return {.decoded = std::nullopt, .fault = Utf8Fault::truncated, .fault_length = i};
    }
    const unsigned char next = byte(i);
    const unsigned char low = i == 1 ? second_low : 0x80;
    const unsigned char high = i == 1 ? second_high : 0xBF;
    if (next < low || next > high) {
      // The offending byte is not counted, since it may start a sequence itself: E2 41 gives
      // length 1, and 41 can then be decoded alone.
      return {.decoded = std::nullopt, .fault = Utf8Fault::invalid, .fault_length = i};
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return {.decoded = DecodedCodePoint{code_point, length}};
}

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Decoding decoding = decode_utf8(text);
    if (!decoding.decoded) return false;
    text.remove_prefix(decoding.decoded->length);
  }
  return true;
}

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_blank(std::string_view text) {
  while (!text.empty()) {
    const Utf8Decoding decoding = decode_utf8(text);
    if (!decoding.decoded || !is_unicode_white_space(decoding.decoded->code_point)) return false;
    text.remove_prefix(decoding.decoded->length);
  }
  return true;
}

void append_utf8(std::string& out, char32_t c) {
  // This must come before the length is chosen, so that a replaced value takes the three-byte
  // branch.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string_view utf8_prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is in range because the text is longer than the limit. For E2 82 AC and limit 2, end
  // steps back to 0 and the result is empty.
  std::size_t end = limit;
  // Step back over continuation bytes so that the cut falls between sequences.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace tessaryn::json
