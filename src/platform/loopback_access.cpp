/*
 * Decides whether a request's Host, Origin, token and content type are acceptable, by comparing
 * text with the port and token given at construction. Both ways of presenting the token, the
 * Authorization value and the query parameter, end in token_allowed. head_shows_token works on the
 * raw head before it is parsed, cutting views from its front without copying. The checks change no
 * state.
 */
#include "src/platform/loopback_access.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

namespace tessaryn::app {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: std::tolower is undefined for negative values, which a plain char
           // above 127 can have.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The next line of `text`, taken from its front (without its CRLF).
std::string_view take_line(std::string_view& text) {
  const std::size_t end = text.find("\r\n");
  const std::string_view line = text.substr(0, end);
  // Without a CRLF the rest of the text is the line and nothing remains, so further calls return
  // empty lines and loops over them end.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
  return line;
}

}  // namespace

bool LoopbackAccess::head_shows_token(std::string_view head) const {
  const std::string_view request_line = take_line(head);
  // METHOD SP TARGET SP VERSION; the token as a parameter of the target's query.
  const std::size_t target_at = request_line.find(' ');
  // For "GET /?token=abc HTTP/1.1" the target is "/?token=abc" and the value checked is "abc". A
  // request line without a space gives an empty target.
  std::string_view target = request_line.substr(
      target_at == std::string_view::npos ? request_line.size() : target_at + 1);
  target = target.substr(0, target.find(' '));
  const std::size_t query_at = target.find('?');
  if (query_at != std::string_view::npos) {
    std::string_view query = target.substr(query_at + 1);
    while (!query.empty()) {
      const std::size_t end = query.find('&');
      const std::string_view parameter = query.substr(0, end);
      // The value is compared as it arrived, without percent-decoding. A wrong token does not end
      // the search; later parameters and the headers are still tried.
      if (parameter.starts_with("token=") && token_allowed(parameter.substr(6))) return true;
      query.remove_prefix(end == std::string_view::npos ? query.size() : end + 1);
    }
  }
  // Stops at the blank line that ends the headers, so a body is never searched.
  for (std::string_view line = take_line(head); !line.empty(); line = take_line(head)) {
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos &&
        equals_ignoring_case(line.substr(0, colon), "Authorization") &&
        authorization_allowed(trimmed(line.substr(colon + 1)))) {
      return true;
    }
  }
  return false;
}

bool LoopbackAccess::host_allowed(std::string_view host) const {
  // The port is a required part of the match: with port 8080, "LOCALHOST:8080" passes and
  // "localhost" alone does not.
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
  // Unlike the header's name, the scheme is matched with its exact case and a single space; a
  // further space would count as part of the token.
  if (!authorization.starts_with(kScheme)) return false;
  return token_allowed(authorization.substr(kScheme.size()));
}

// The sizes must agree first because CRYPTO_memcmp reads token_.size() bytes from both sides. An
// empty token_ refuses everything, even an empty token.
bool LoopbackAccess::token_allowed(std::string_view token) const {
  // Compared in constant time, so the answer's timing tells nothing about the token.
  return token.size() == token_.size() && !token_.empty() &&
         CRYPTO_memcmp(token.data(), token_.data(), token_.size()) == 0;
}

bool is_json_content_type(std::string_view content_type) {
  // In "application/json ; charset=utf-8" the cut at the semicolon leaves a trailing space, which
  // the loop removes. A leading space is kept and makes the comparison fail.
  const std::size_t end = content_type.find(';');
  std::string_view media = content_type.substr(0, end);
  while (!media.empty() && media.back() == ' ') media.remove_suffix(1);
  return equals_ignoring_case(media, "application/json");
}

}  // namespace tessaryn::app
