#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "src/platform/listening_socket.hpp"

namespace tessaryn::app {

std::expected<ListeningSocket, std::string> ListeningSocket::open(std::uint16_t port, int backlog) {
  const std::string where = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": ";
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::unexpected(where + std::strerror(errno));
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets the kernel pick a free port; getsockname below writes the real one back into
  // `address`, and that is the port the object keeps.
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Taken before close, which may overwrite errno.
    const std::string reason = std::strerror(errno);
    ::close(fd);
    return std::unexpected(where + reason);
  }
  return ListeningSocket(fd, ntohs(address.sin_port));
}

ListeningSocket::ListeningSocket(ListeningSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), port_(other.port_) {}

ListeningSocket::~ListeningSocket() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<int, ListeningSocket::NotAccepted> ListeningSocket::accept_waiting() const {
  for (;;) {
    const int socket = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (socket >= 0) {
      // Every wait of a connection is a poll(2), every read and write non-blocking.
      const int yes = 1;
      ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      return socket;
    }
    // A signal or a peer that gave up while queued says nothing about the next connection, so try
    // again.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    // Told apart from an empty queue because the connection stays queued and keeps the listening
    // socket readable.
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      return std::unexpected(NotAccepted::no_descriptor_left);
    }
    return std::unexpected(NotAccepted::none_waiting);
  }
}

}  // namespace tessaryn::app
