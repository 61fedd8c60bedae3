#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace tessaryn::app {

// A minisign public key: its 8-byte key id and the Ed25519 key.
struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// Reads a key given as its base64 line ("RW..."), as the whole public-key file, or as the
// base64 form of that file.
std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view text);

// Checks a minisign signature of `data`: the signature file's text, or its base64 form. Both
// the signature (plain or pre-hashed with BLAKE2b-512) and the global signature over the
// trusted comment must verify with `key`, and the signature must name the key's id. Answers the
// trusted comment, which the key vouches for together with `data`.
std::expected<std::string, std::string> verify_minisign(const MinisignPublicKey& key,
                                                        std::string_view signature,
                                                        std::string_view data);

// Standard base64, padding required; none when `text` is not base64.
std::expected<std::string, std::string> decode_base64(std::string_view text);

}  // namespace tessaryn::app
