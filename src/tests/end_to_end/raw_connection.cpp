/*
 * Opens a TCP socket to the program on the loopback address and moves bytes over it with no HTTP
 * layer between. Reading goes through `read_some`, which appends to `received_` and sets
 * `peer_closed_` at the end of the stream; `closed_within` and `receive` repeat it until their
 * deadline. What one call gathers stays for the next, so `receive` returns everything read since
 * the connection was opened.
 */
#include "raw_connection.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tessaryn::app::testing {

RawConnection::RawConnection(const RunningProgram& program, int receive_buffer) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connecting, since TCP settles its window scaling in the handshake.
  if (fd_ >= 0 && receive_buffer > 0) {
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(program.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 &&
      ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would end the test
    // process.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool RawConnection::read_some(std::chrono::steady_clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || fd_ < 0 || peer_closed_) return false;
    pollfd watch{.fd = fd_, .events = POLLIN, .revents = 0};
    // A timeout or an interrupted poll goes back to the deadline check, which ends the loop.
    if (::poll(&watch, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got > 0) {
      received_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      // A connection reset counts as a close too.
      peer_closed_ = true;
    }
    return true;
  }
}

bool RawConnection::closed_within(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!peer_closed_) {
    if (!read_some(until)) return false;
  }
  return true;
}

std::string RawConnection::receive(std::chrono::milliseconds timeout, std::string_view until) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (until.empty() || received_.find(until) == std::string::npos) {
    if (!read_some(end)) break;
  }
  return received_;
}

std::string host_header(const RunningProgram& program) {
  return "Host: 127.0.0.1:" + std::to_string(program.port()) + "\r\n";
}

}  // namespace tessaryn::app::testing
