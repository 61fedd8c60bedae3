/*
 * Makes throwaway Ed25519 keys with OpenSSL and writes public keys and signatures in minisign's
 * text layout, so tests need no stored key. The constructor creates the key and a random id, and
 * both file writers put that id next to their binary payload, which is how a reader matches a
 * signature to its key.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaryn::app::testing {

// Base64 takes 4 characters for every started group of 3 bytes, and EVP_EncodeBlock adds a
// terminating NUL, hence the extra byte. For 42 bytes the buffer is 57 and the returned size 56,
// so the resize drops the NUL.
inline std::string base64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// An Ed25519 key pair made for one test, written the way minisign writes its files.
class TestSigningKey {
 public:
  TestSigningKey() : key_(nullptr, EVP_PKEY_free) {
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_keygen(context.get(), &made) != 1) {
      throw std::runtime_error("no Ed25519 key");
    }
    // key_ takes ownership here and frees the key with EVP_PKEY_free. The context has its own
    // deleter, so it is released on the throwing path as well.
    key_.reset(made);
    // The id is random and not derived from the key, so two signers differ in both.
    RAND_bytes(key_id_.data(), static_cast<int>(key_id_.size()));
  }

  // The public-key file's text.
  std::string public_key_file() const {
    std::string public_key(32, '\0');
    std::size_t length = public_key.size();
    // length holds the buffer's size on entry and the number of bytes written on return; a raw
    // Ed25519 public key has 32.
    EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(public_key.data()),
                                &length);
    return "untrusted comment: minisign public key " + hex_id() + "\n" +
           base64("Ed" + id() + public_key) + "\n";
  }

  // The signature file of `data`: pre-hashed (as minisign signs by default) or plain.
  std::string signature_file(std::string_view data, bool prehashed = true,
                             std::string trusted_comment = "timestamp:0\tfile:package") const {
    // The tag must agree with what was signed: "ED" for the BLAKE2b-512 hash of the data, "Ed" for
    // the data itself.
    const std::string signed_bytes = prehashed ? sign(blake2b512(data)) : sign(std::string(data));
    // The second signature covers the first one followed by the trusted comment, so neither can be
    // swapped without breaking it.
    const std::string global = sign(signed_bytes + trusted_comment);
    return "untrusted comment: signature from a test key\n" +
           base64((prehashed ? "ED" : "Ed") + id() + signed_bytes) +
           "\ntrusted comment: " + trusted_comment + "\n" + base64(global) + "\n";
  }

  std::string sign(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    // Ed25519 hashes internally, so no digest is named, and the whole message goes through a
    // single EVP_DigestSign call. The signature has 64 bytes.
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
    EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    return signature;
  }

 private:
  static std::string blake2b512(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_blake2b512(), nullptr);
    // The digest is binary and may contain zero bytes, so its length is passed explicitly.
    return std::string(reinterpret_cast<char*>(digest), length);
  }
  std::string id() const { return std::string(key_id_.begin(), key_id_.end()); }
  std::string hex_id() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Walks the id from its last byte to its first, as a little-endian number is printed: bytes 01
    // 02 03 04 05 06 07 08 give "0807060504030201".
    for (auto it = key_id_.rbegin(); it != key_id_.rend(); ++it) {
      out += kDigits[*it >> 4];
      out += kDigits[*it & 15];
    }
    return out;
  }

  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
  std::array<unsigned char, 8> key_id_{};
};

}  // namespace tessaryn::app::testing
