#include "src/platform/loopback_access.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

namespace tessaryn::app {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool LoopbackAccess::host_allowed(std::string_view host) const {
  const std::string port = ":" + std::to_string(port_);
  return equals_ignoring_case(host, "127.0.0.1" + port) ||
         equals_ignoring_case(host, "localhost" + port);
}

bool LoopbackAccess::origin_allowed(const std::optional<std::string_view>& origin) const {
  if (!origin) return true;
  const std::string port = ":" + std::to_string(port_);
  return equals_ignoring_case(*origin, "http://127.0.0.1" + port) ||
         equals_ignoring_case(*origin, "http://localhost" + port);
}

bool LoopbackAccess::authorization_allowed(std::string_view authorization) const {
  constexpr std::string_view kScheme = "Bearer ";
  if (!authorization.starts_with(kScheme)) return false;
  return token_allowed(authorization.substr(kScheme.size()));
}

bool LoopbackAccess::token_allowed(std::string_view token) const {
  // Compared in constant time, so the answer's timing tells nothing about the token.
  return token.size() == token_.size() && !token_.empty() &&
         CRYPTO_memcmp(token.data(), token_.data(), token_.size()) == 0;
}

bool is_json_content_type(std::string_view content_type) {
  const std::size_t end = content_type.find(';');
  std::string_view media = content_type.substr(0, end);
  while (!media.empty() && media.back() == ' ') media.remove_suffix(1);
  return equals_ignoring_case(media, "application/json");
}

}  // namespace tessaryn::app
