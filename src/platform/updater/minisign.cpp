/*
 * Reads minisign public keys and checks minisign signatures, with OpenSSL doing the Ed25519 and
 * BLAKE2b work. Keys and signatures arrive as text, plain or wrapped once more in base64;
 * file_text unwraps them, lines_of splits them and decode_base64 turns the wanted lines into fixed
 * binary layouts. Those begin with two algorithm bytes and eight key id bytes, followed by the key
 * or the signature. A signature is checked against the data first and its trusted comment second,
 * and the comment is handed out only when both checks pass.
 */
#include "src/platform/updater/minisign.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tessaryn::app {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// Needed because decode_base64 insists on a length that is a multiple of four, which one trailing
// newline would spoil.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
  return text;
}

// Empty lines are dropped, so the indexes used below count the lines with text: "a\r\n\nb" gives
// "a" and "b". The views point into `text`, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The text itself when it is a minisign file, else the file its base64 form holds.
std::expected<std::string, std::string> file_text(std::string_view text) {
  text = trim(text);
  if (text.starts_with(kUntrusted)) return std::string(text);
  auto decoded = decode_base64(text);
  if (!decoded || !decoded->starts_with(kUntrusted)) {
    return std::unexpected(std::string("not a minisign file"));
  }
  return decoded;
}

// `signature` must point to 64 readable bytes. A failure inside OpenSSL gives false, the same as a
// signature that does not match.
bool ed25519_verifies(const std::array<std::uint8_t, 32>& key, const std::uint8_t* signature,
                      std::string_view message) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()),
      EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  // The digest argument stays null because Ed25519 does its own hashing and takes the message in
  // one piece.
  if (!pkey || !context ||
      EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
    return false;
  }
  return EVP_DigestVerify(context.get(), signature, 64,
                          reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

// Answers the 64 raw digest bytes, not hexadecimal, since these bytes are themselves the signed
// message.
std::string blake2b512(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_blake2b512(), nullptr);
  return std::string(reinterpret_cast<char*>(digest), length);
}

}  // namespace

std::expected<std::string, std::string> decode_base64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::unexpected(std::string("not base64"));
  std::string out(text.size() / 4 * 3, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::unexpected(std::string("not base64"));
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" decodes to 3 bytes, of which 2 are
  // padding, so 1 byte remains.
  const std::size_t padding = text.ends_with("==") ? 2 : (text.ends_with('=') ? 1 : 0);
  out.resize(static_cast<std::size_t>(written) - padding);
  return out;
}

std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view text) {
  std::string line(trim(text));
  // The bytes "Ed" that open a key encode to "RW" plus a third character that also depends on the
  // key id. Other text must be a whole key file, whose second line is the key.
  if (!line.starts_with("RW")) {
    auto file = file_text(text);
    if (!file) return std::unexpected("the update key is not a minisign public key");
    const auto lines = lines_of(*file);
    if (lines.size() < 2) return std::unexpected("the update key is not a minisign public key");
    line = std::string(lines[1]);
  }
  auto bytes = decode_base64(line);
  // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, hence the offsets 2 and
  // 10 below.
  if (!bytes || bytes->size() != 42 || !bytes->starts_with("Ed")) {
    return std::unexpected("the update key is not a minisign public key");
  }
  MinisignPublicKey key;
  std::memcpy(key.key_id.data(), bytes->data() + 2, 8);
  std::memcpy(key.key.data(), bytes->data() + 10, 32);
  return key;
}

std::expected<std::string, std::string> verify_minisign(const MinisignPublicKey& key,
                                                        std::string_view signature,
                                                        std::string_view data) {
  auto file = file_text(signature);
  if (!file) return std::unexpected("the package's signature is not a minisign signature");
  const auto lines = lines_of(*file);
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature.
  if (lines.size() < 4 || !lines[2].starts_with(kTrusted)) {
    return std::unexpected("the package's signature is not a minisign signature");
  }
  auto signed_part = decode_base64(lines[1]);
  auto global = decode_base64(lines[3]);
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature; the global
  // signature is the bare 64.
  if (!signed_part || signed_part->size() != 74 || !global || global->size() != 64) {
    return std::unexpected("the package's signature is not a minisign signature");
  }
  // "Ed" signs the data itself, "ED" its BLAKE2b-512 digest; the case of one letter decides what
  // is verified below.
  const std::string_view algorithm = std::string_view(*signed_part).substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") {
    return std::unexpected("the package's signature uses an unknown algorithm");
  }
  // A matching id proves nothing yet, as anyone can write it; it lets a wrong key be told apart
  // from a signature that fails.
  if (!std::equal(key.key_id.begin(), key.key_id.end(),
                  reinterpret_cast<const std::uint8_t*>(signed_part->data() + 2))) {
    return std::unexpected(std::string("the package was signed with another key"));
  }
  const auto* signature_bytes = reinterpret_cast<const std::uint8_t*>(signed_part->data() + 10);
  const std::string digest = algorithm == "ED" ? blake2b512(data) : std::string();
  if (!ed25519_verifies(key.key, signature_bytes, algorithm == "ED" ? digest : data)) {
    return std::unexpected(std::string("the package's signature does not verify"));
  }
  std::string comment(lines[2].substr(kTrusted.size()));
  // The global signature covers the 64 signature bytes followed by the comment without its prefix,
  // which ties the comment to this one signature: a comment taken from another package's signature
  // fails here.
  const std::string trusted = std::string(signed_part->data() + 10, 64) + comment;
  if (!ed25519_verifies(key.key, reinterpret_cast<const std::uint8_t*>(global->data()), trusted)) {
    return std::unexpected(std::string("the package signature's trusted comment does not verify"));
  }
  return comment;
}

}  // namespace tessaryn::app
