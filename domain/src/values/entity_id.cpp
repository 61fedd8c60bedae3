/*
 * Makes, reads and writes 16-byte UUIDs. New ids come from the system's random source or from a
 * SHA-1 hash of a namespace and a name; both ways then set the version and variant bits. Parsing
 * runs in two stages: try_parse accepts or refuses by length and form, and only a refused text is
 * scanned again by failure_reason to find what to report. A failed parse is returned to the
 * caller, while a missing random source or hash ends the program.
 */
#include "domain/src/values/entity_id.hpp"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::domain {
namespace {

constexpr std::string_view kUrnPrefix = "urn:uuid:";
constexpr std::string_view kFailurePrefix = "UUID parsing failed: ";
// Offsets and lengths of the groups in the 36-character form. Each start is the previous start
// plus that group's length plus one hyphen: 9 + 4 + 1 = 14.
constexpr std::size_t kGroupStarts[5] = {0, 9, 14, 19, 24};
constexpr std::size_t kGroupLengths[5] = {8, 4, 4, 4, 12};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_hex(char c) { return hex_value(c) >= 0; }

// The caller must pass at least 32 characters, as the indexes run to 31 unchecked; both callers do
// so by testing the length first.
std::optional<EntityId::Bytes> parse_simple(std::string_view digits) {
  EntityId::Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = hex_value(digits[2 * i]);
    const int low = hex_value(digits[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

std::optional<EntityId::Bytes> parse_hyphenated(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  std::string digits;
  digits.reserve(32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
    } else {
      digits.push_back(text[i]);
    }
  }
  return parse_simple(digits);
}

// The length selects the form: 32 bare digits, 36 with hyphens, 38 in braces, and 45 with the
// prefix, which is 9 + 36. The prefix must be in lower case, but the digits may be of either case.
std::optional<EntityId::Bytes> try_parse(std::string_view text) {
  if (text.size() == 32) return parse_simple(text);
  if (text.size() == 36) return parse_hyphenated(text);
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    return parse_hyphenated(text.substr(1, 36));
  }
  if (text.size() == 45 && text.starts_with(kUrnPrefix)) {
    return parse_hyphenated(text.substr(kUrnPrefix.size()));
  }
  return std::nullopt;
}

std::string group_length_reason(std::size_t group, std::size_t found) {
  return "invalid group length in group " + std::to_string(group) + ": expected " +
         std::to_string(kGroupLengths[group]) + ", found " + std::to_string(found);
}

// Why a text that is no UUID was refused: the first reason that applies.
std::string failure_reason(std::string_view text) {
  std::string_view inner = text;
  std::size_t offset = 0;
  bool simple = true;
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
    inner = text.substr(1, text.size() - 2);
    offset = 1;
    simple = false;
  } else if (text.starts_with(kUrnPrefix)) {
    inner = text.substr(kUrnPrefix.size());
    offset = kUrnPrefix.size();
    simple = false;
  }

  std::size_t hyphens = 0;
  // Only the first four hyphens have their places kept; further ones are just counted, which is
  // enough for the group count message.
  std::size_t group_ends[4] = {};
  for (std::size_t index = 0; index < inner.size();) {
    const DecodedCodePoint decoded = decode_code_point(inner, index);
    const char byte = inner[index];
    if (decoded.length > 1 || !decoded.valid || (byte != '-' && !is_hex(byte))) {
      std::string character;
      // Positions count bytes from 1 in the whole text, so the offset adds back the brace or
      // prefix that was cut off.
      append_utf8(character, decoded.value);
      return "invalid character: found `" + character + "` at " +
             std::to_string(index + offset + 1);
    }
    if (byte == '-') {
      if (hyphens < 4) group_ends[hyphens] = index;
      ++hyphens;
    }
    index += decoded.length;
  }

  // A bare text without hyphens is judged as the simple form. The same digits in braces go on to
  // the group count and report 1 group found.
  if (hyphens == 0 && simple) {
    return "invalid length: expected length 32 for simple format, found " +
           std::to_string(text.size());
  }
  if (hyphens != 4) {
    return "invalid group count: expected 5, found " + std::to_string(hyphens + 1);
  }
  // Stops at the first wrong group, so the start of the group being tested is known to be right
  // and the subtraction cannot wrap. With hyphens at 8 and 12, group 1 has length 12 - 9 = 3.
  // Groups are numbered from 0.
  for (std::size_t group = 0; group < 4; ++group) {
    if (group_ends[group] != kGroupStarts[group + 1] - 1) {
      return group_length_reason(group, group_ends[group] - kGroupStarts[group]);
    }
  }
  // The first four groups are right, so the last one is not; its length is that of the text
  // inside the braces or behind the prefix less the first four groups and their hyphens.
  return group_length_reason(4, inner.size() - kGroupStarts[4]);
}

// For constants in the code only: the result is dereferenced unchecked, so the text must be a
// valid hyphenated UUID.
EntityId::Bytes literal(std::string_view text) { return *parse_hyphenated(text); }

}  // namespace

EntityId EntityId::new_v4() {
  Bytes bytes{};
  std::size_t filled = 0;
  // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
  // goes on from what is already filled.
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Without a system random source no id can be made safely; there is no way on.
      std::fputs("tessaryn: the system random source is unavailable\n", stderr);
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  // The high half of byte 6 becomes version 4 and the top two bits of byte 8 become 10, the
  // standard variant: 0xAB turns into 0x4B, and 0x12 into 0x92.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return EntityId(bytes);
}

EntityId EntityId::new_v5(const EntityId& name_space, std::string_view name) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // The namespace bytes must be hashed before the name; another order would give other ids for the
  // same input. The chain stops at the first call that fails.
  const bool ok =
      context != nullptr && EVP_DigestInit_ex(context, EVP_sha1(), nullptr) == 1 &&
      EVP_DigestUpdate(context, name_space.bytes_.data(), name_space.bytes_.size()) == 1 &&
      EVP_DigestUpdate(context, name.data(), name.size()) == 1 &&
      EVP_DigestFinal_ex(context, digest, &digest_length) == 1;
  // Runs on failure too, and accepts a null context.
  EVP_MD_CTX_free(context);
  if (!ok || digest_length < 16) {
    std::fputs("tessaryn: SHA-1 is unavailable\n", stderr);
    std::abort();
  }
  Bytes bytes{};
  // SHA-1 gives 20 bytes, of which the first 16 are kept.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = digest[i];
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return EntityId(bytes);
}

EntityId EntityId::namespace_oid() {
  return EntityId(literal("6ba7b812-9dad-11d1-80b4-00c04fd430c8"));
}

std::expected<EntityId, std::string> EntityId::parse(std::string_view text) {
  if (const std::optional<Bytes> bytes = try_parse(text)) return EntityId(*bytes);
  return std::unexpected(std::string(kFailurePrefix) + failure_reason(text));
}

std::string EntityId::to_string() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, a form that
    // parse() reads back.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kDigits[bytes_[i] >> 4]);
    text.push_back(kDigits[bytes_[i] & 0x0F]);
  }
  return text;
}

bool EntityId::is_nil() const { return *this == EntityId(); }

}  // namespace tessaryn::domain

std::size_t std::hash<tessaryn::domain::EntityId>::operator()(
    const tessaryn::domain::EntityId& id) const noexcept {
  // FNV-1a: each byte is mixed in by XOR before the multiplication, which is meant to wrap.
  std::size_t hash = 14695981039346656037ULL;
  for (std::uint8_t byte : id.bytes()) hash = (hash ^ byte) * 1099511628211ULL;
  return hash;
}
