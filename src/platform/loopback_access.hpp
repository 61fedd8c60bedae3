#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaryn::app {

// Who may talk to the loopback server: only a page served by it, or a local program that was
// given the token. A page of any other site may send requests to 127.0.0.1 (or reach it
// through a rebound host name), so Host, Origin and the token are all checked.
class LoopbackAccess {
 public:
  LoopbackAccess(std::uint16_t port, std::string token) : port_(port), token_(std::move(token)) {}

  // "127.0.0.1:PORT" or "localhost:PORT".
  bool host_allowed(std::string_view host) const;
  // No Origin, or "http://127.0.0.1:PORT" / "http://localhost:PORT".
  bool origin_allowed(const std::optional<std::string_view>& origin) const;
  // "Bearer TOKEN" exactly.
  bool authorization_allowed(std::string_view authorization) const;
  bool token_allowed(std::string_view token) const;
  // Whether a request head as it arrived (request line and header lines) shows the token, as
  // "Authorization: Bearer TOKEN" or as the query parameter "token" (the address the server
  // prints). Only says which connections the server keeps room for: every request is still
  // checked in full once it is parsed.
  bool head_shows_token(std::string_view head) const;

  const std::string& token() const { return token_; }
  std::uint16_t port() const { return port_; }

 private:
  std::uint16_t port_;
  std::string token_;
};

// "application/json", with or without parameters such as "; charset=utf-8".
bool is_json_content_type(std::string_view content_type);

}  // namespace tessaryn::app
