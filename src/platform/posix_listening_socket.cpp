#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "src/platform/listening_socket.hpp"

namespace tessaryn::app {

std::expected<ListeningSocket, std::string> ListeningSocket::open(std::uint16_t port, int backlog) {
  const std::string where = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": ";
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::unexpected(where + std::strerror(errno));
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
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

std::optional<int> ListeningSocket::accept(int stop_fd) const {
  for (;;) {
    std::array<pollfd, 2> watches = {pollfd{.fd = fd_, .events = POLLIN, .revents = 0},
                                     pollfd{.fd = stop_fd, .events = POLLIN, .revents = 0}};
    if (::poll(watches.data(), watches.size(), -1) < 0) continue;
    if (watches[1].revents != 0) return std::nullopt;
    if (watches[0].revents == 0) continue;
    const int socket = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket >= 0) {
      const int yes = 1;
      ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      return socket;
    }
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

}  // namespace tessaryn::app
