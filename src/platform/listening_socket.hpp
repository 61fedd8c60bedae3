#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace tessaryn::app {

// A TCP socket listening on 127.0.0.1 only.
class ListeningSocket {
 public:
  // Binds 127.0.0.1:port (0: any free port) with room for `backlog` connections not yet
  // accepted.
  static std::expected<ListeningSocket, std::string> open(std::uint16_t port, int backlog);

  ListeningSocket(ListeningSocket&& other) noexcept;
  ListeningSocket& operator=(ListeningSocket&&) = delete;
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  ~ListeningSocket();

  std::uint16_t port() const { return port_; }

  // The next connection (its socket, without Nagle's delay); none once `stop_fd` is readable.
  // While the process has no descriptor left, the connection waits in the backlog.
  std::optional<int> accept(int stop_fd) const;

 private:
  ListeningSocket(int fd, std::uint16_t port) : fd_(fd), port_(port) {}

  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace tessaryn::app
