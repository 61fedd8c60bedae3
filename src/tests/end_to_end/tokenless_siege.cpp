/*
 * Keeps a set of loopback connections busy from one thread, which feeds each an endless request
 * head byte by byte and replaces any that ends. The constructor starts that thread and the
 * destructor ends it; in between, the two sides share only the atomic stop flag and the atomic
 * count of closed connections. One poll over all sockets both paces the sending and notices
 * closings.
 */
#include "tokenless_siege.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tessaryn::app::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A non-blocking connection to 127.0.0.1:port, connected or on its way; -1 when no socket is
// left.
int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return fd;
}

struct Attacker {
  int fd = -1;
  std::size_t sent = 0;
};

}  // namespace

TokenlessSiege::TokenlessSiege(const RunningProgram& program, std::size_t connections,
                               std::chrono::milliseconds interval)
    : port_(program.port()),
      head_("POST /ipc/list_schools HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(program.port()) +
            "\r\nContent-Type: application/json\r\nX-Padding: " + std::string(4096, 'x')) {
  // Started in the body, once port_ and head_, which the thread reads, are set.
  driver_ = std::thread([this, connections, interval] { besiege(connections, interval); });
}

TokenlessSiege::~TokenlessSiege() {
  // Must come before the join: the loop leaves only on this flag, which it sees after a wait of at
  // most about 100 ms.
  ending_ = true;
  driver_.join();
}

void TokenlessSiege::besiege(std::size_t connections, std::chrono::milliseconds interval) {
  std::vector<Attacker> attackers(connections);
  const auto send_next_byte = [this](Attacker& attacker) {
    // The head holds no blank line, so starting over at its end never completes the request. A
    // failed send leaves the count, and the same byte is tried again.
    const char byte = head_[attacker.sent % head_.size()];
    if (::send(attacker.fd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1) ++attacker.sent;
  };
  const auto reconnect = [&](Attacker& attacker) {
    if (attacker.fd >= 0) ::close(attacker.fd);
    attacker = Attacker{.fd = connect_to(port_), .sent = 0};
  };
  for (Attacker& attacker : attackers) reconnect(attacker);
  auto next_byte = Clock::now();
  std::vector<pollfd> watches;
  while (!ending_) {
    if (Clock::now() >= next_byte) {
      for (Attacker& attacker : attackers) {
        if (attacker.fd < 0) reconnect(attacker);
        send_next_byte(attacker);
      }
      next_byte += interval;
    }
    watches.clear();
    for (const Attacker& attacker : attackers) {
      // poll skips a negative descriptor, so a connection without a socket waits for the next
      // sending round.
      watches.push_back(pollfd{.fd = attacker.fd, .events = POLLIN, .revents = 0});
    }
    const auto until_next = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::min(next_byte, Clock::now() + std::chrono::milliseconds(100)) - Clock::now());
    ::poll(watches.data(), watches.size(), static_cast<int>(std::max<long>(until_next.count(), 0)));
    for (std::size_t i = 0; i < attackers.size(); ++i) {
      if (watches[i].revents == 0) continue;
      char discard[4096];
      const ssize_t got = ::recv(attackers[i].fd, discard, sizeof discard, MSG_DONTWAIT);
      // Replies are thrown away; end of stream or another error counts as closed.
      if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR))) continue;
      // Closed by the program, or no socket was left: at once again, with its first byte.
      ++closed_by_program_;
      reconnect(attackers[i]);
      send_next_byte(attackers[i]);
    }
  }
  for (Attacker& attacker : attackers) {
    if (attacker.fd >= 0) ::close(attacker.fd);
  }
}

}  // namespace tessaryn::app::testing
