/*
 * Fills 32 bytes with OpenSSL's RAND_bytes and writes each as two digits, or returns an error if
 * the generator fails.
 */
#include "src/system/random_token.hpp"

#include <openssl/rand.h>

#include <array>

namespace tessaryn::app {

std::expected<std::string, std::string> new_random_token() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return std::unexpected(std::string("the system random source failed"));
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  token.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    // High half first: 0xa7 becomes "a7".
    token += kDigits[byte >> 4];
    token += kDigits[byte & 0x0f];
  }
  return token;
}

}  // namespace tessaryn::app
