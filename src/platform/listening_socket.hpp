#pragma once

#include <cstdint>
#include <expected>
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

  // Readable while a connection waits to be accepted.
  int fd() const { return fd_; }

  enum class NotAccepted { none_waiting, no_descriptor_left };
  // The next connection that waits, without waiting for one (its socket, without Nagle's
  // delay). While the process has no descriptor left, the connection stays in the backlog.
  std::expected<int, NotAccepted> accept_waiting() const;

 private:
  ListeningSocket(int fd, std::uint16_t port) : fd_(fd), port_(port) {}

  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace tessaryn::app
