/*
 * Serves one accepted socket as a byte stream with time and size limits, waiting in poll(2) and
 * never in recv or send. Received bytes sit in `buffer_` between `buffer_begin_` and
 * `buffer_end_`, and `read` hands them out before it touches the socket. For each request
 * `wait_for_request` notes when its first byte came, `begin_request` derives the deadline from
 * that, and `read` then enforces the deadline and the byte budget. `stop_fd_` ends waits for
 * input, while `abandon_fd_` ends waits for room to write.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

#include "src/platform/loopback_connection.hpp"
#include "src/platform/posix_poll.hpp"

namespace tessaryn::app {
namespace {

using Clock = std::chrono::steady_clock;

// Fractions are cut off, so 1.9 ms left gives 1. The clamp matters at both ends: a negative
// timeout would make poll wait forever, and the upper bound of 86,400,000 ms (a day) fits an int.
int milliseconds_until(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 24 * 3600 * 1000));
}

constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

void address_of(int socket, bool remote, std::string& ip, int& port) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  const int got = remote ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                         : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  // Callers see a failed lookup as an empty address with port -1.
  if (got != 0 || address.sin_family != AF_INET) {
    ip.clear();
    port = -1;
    return;
  }
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(address.sin_port);
}

std::string_view reason_of(int status) {
  switch (status) {
    case 408:
      return "Request Timeout";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

}  // namespace

int poll_until(std::span<pollfd> watches, Clock::time_point until) {
  for (;;) {
    for (pollfd& watch : watches) watch.revents = 0;
    const int ready = ::poll(watches.data(), watches.size(), milliseconds_until(until));
    // After a signal the remaining time is computed anew, so signals do not lengthen the wait.
    // Other poll errors come out as 0, which callers take for a timeout.
    if (ready >= 0 || errno != EINTR) return std::max(ready, 0);
  }
}

// Makes one attempt to send and ignores its result, so it never blocks. Only the sending side is
// shut down; the socket stays open and its owner still has to close it.
void write_closing_answer(int socket, int status, std::string_view text) {
  const std::string body = std::string(text) + "\n";
  const std::string answer =
      "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason_of(status)) +
      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\nConnection: close\r\n\r\n" + body;
  // A new connection's socket has room for a short answer.
  [[maybe_unused]] const ssize_t sent =
      ::send(socket, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  ::shutdown(socket, SHUT_WR);
}

LoopbackConnection::LoopbackConnection(int socket, int stop_fd, int abandon_fd,
                                       ConnectionLimits limits, std::string received,
                                       Clock::time_point first_byte)
    : socket_(socket),
      stop_fd_(stop_fd),
      abandon_fd_(abandon_fd),
      limits_(limits),
      buffer_(std::move(received)),
      buffer_end_(buffer_.size()),
      first_byte_(first_byte) {
  // Grown only after `buffer_end_` took the received length: 300 bytes handed over give a buffer
  // of 16384 with `buffer_end_` at 300, so `read` starts with those 300.
  buffer_.resize(std::max(buffer_.size(), kSocketReadChunk));
}

LoopbackConnection::~LoopbackConnection() {
  if (socket_ >= 0) ::close(socket_);
}

// Gives the socket to the caller; the destructor then finds -1 and closes nothing.
int LoopbackConnection::release() { return std::exchange(socket_, -1); }

LoopbackConnection::Ready LoopbackConnection::wait_until_readable(Clock::time_point until) const {
  std::array<pollfd, 2> watches = {pollfd{.fd = socket_, .events = POLLIN, .revents = 0},
                                   pollfd{.fd = stop_fd_, .events = POLLIN, .revents = 0}};
  if (poll_until(watches, until) == 0) return Ready::no;
  // A stop wins over data that arrived at the same moment. A hang-up of the peer counts as
  // readable, and the recv that follows finds out about it.
  if (watches[1].revents != 0) return Ready::stopped;
  return Ready::yes;
}

bool LoopbackConnection::wait_for_request(std::chrono::milliseconds idle) {
  // Bytes left over from the previous read already belong to the next request, so its time starts
  // now, without a wait.
  if (buffer_begin_ < buffer_end_) {
    first_byte_ = Clock::now();
    return true;
  }
  if (wait_until_readable(Clock::now() + idle) != Ready::yes) return false;
  for (;;) {
    const ssize_t got = ::recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (got > 0) {
      first_byte_ = Clock::now();
      buffer_begin_ = 0;
      buffer_end_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// Needs `first_byte_` to be set for this request, by the constructor or by `wait_for_request`. It
// does not clear the failure flags that `read` sets.
void LoopbackConnection::begin_request() {
  deadline_ = first_byte_ + limits_.request_deadline;
  request_bytes_read_ = 0;
}

LoopbackConnection::Wake LoopbackConnection::wait_beside(int fd,
                                                         std::chrono::milliseconds timeout) const {
  // Any input from the peer during this wait, even ordinary data, ends it as `peer_gone`; bytes
  // already buffered do so at once.
  if (buffer_begin_ < buffer_end_) return Wake::peer_gone;
  std::array<pollfd, 3> watches = {
      pollfd{.fd = socket_, .events = POLLIN | POLLRDHUP, .revents = 0},
      pollfd{.fd = stop_fd_, .events = POLLIN, .revents = 0},
      pollfd{.fd = fd, .events = POLLIN, .revents = 0}};
  if (poll_until(watches, Clock::now() + timeout) == 0) return Wake::timeout;
  if (watches[0].revents != 0) return Wake::peer_gone;
  if (watches[1].revents != 0) return Wake::stopped;
  return Wake::ready;
}

bool LoopbackConnection::is_readable() const {
  return buffer_begin_ < buffer_end_ || wait_until_readable(deadline_) == Ready::yes;
}

bool LoopbackConnection::is_writable() const {
  std::array<pollfd, 2> watches = {pollfd{.fd = socket_, .events = POLLOUT, .revents = 0},
                                   pollfd{.fd = abandon_fd_, .events = POLLIN, .revents = 0}};
  // poll also returns when `abandon_fd_` fires or the peer hangs up, so a positive count alone
  // does not mean there is room.
  return poll_until(watches, Clock::now() + limits_.write_timeout) > 0 &&
         (watches[0].revents & POLLOUT) != 0 && (watches[0].revents & kGone) == 0;
}

ssize_t LoopbackConnection::read(char* ptr, size_t size) {
  // Once one of these flags is set, each later read fails too.
  if (timed_out_ || over_budget_ || stopped_) return -1;
  if (request_bytes_read_ >= limits_.request_bytes) {
    over_budget_ = true;
    return -1;
  }
  // Keeps one read from passing the budget: with a limit of 1000 and 990 bytes read, a call for 64
  // gets at most 10. The next call then fails as over budget.
  size = std::min(size, limits_.request_bytes - request_bytes_read_);
  while (buffer_begin_ == buffer_end_) {
    switch (wait_until_readable(deadline_)) {
      case Ready::no:
        timed_out_ = true;
        return -1;
      case Ready::stopped:
        stopped_ = true;
        return -1;
      case Ready::yes:
        break;
    }
    const ssize_t got = ::recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (got == 0) return 0;
    if (got < 0) {
      // Readiness is only a hint; if nothing is there after all, wait again under the same
      // deadline.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return -1;
    }
    buffer_begin_ = 0;
    buffer_end_ = static_cast<std::size_t>(got);
  }
  // May return less than asked for; the rest of the buffer stays for the next call.
  const std::size_t taken = std::min(size, buffer_end_ - buffer_begin_);
  std::memcpy(ptr, buffer_.data() + buffer_begin_, taken);
  buffer_begin_ += taken;
  request_bytes_read_ += taken;
  return static_cast<ssize_t>(taken);
}

ssize_t LoopbackConnection::write(const char* ptr, size_t size) {
  // A request that timed out is answered by the server itself.
  if (timed_out_) return -1;
  for (;;) {
    const ssize_t sent = ::send(socket_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    // A partial send is returned as it is, so the caller has to send the remainder.
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    // The socket is full: wait for room, but not once the server gives its answers up.
    std::array<pollfd, 2> watches = {pollfd{.fd = socket_, .events = POLLOUT, .revents = 0},
                                     pollfd{.fd = abandon_fd_, .events = POLLIN, .revents = 0}};
    if (poll_until(watches, Clock::now() + limits_.write_timeout) == 0) return -1;
    // Without POLLOUT it was `abandon_fd_` or an error on the socket that ended the wait.
    // Otherwise the send is tried again, and a further wait gets the full write timeout anew.
    if ((watches[0].revents & POLLOUT) == 0) return -1;
  }
}

void LoopbackConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
  address_of(socket_, true, ip, port);
}

void LoopbackConnection::get_local_ip_and_port(std::string& ip, int& port) const {
  address_of(socket_, false, ip, port);
}

void LoopbackConnection::answer_now(int status, std::string_view text) {
  write_closing_answer(socket_, status, text);
  closing_ = true;
}

}  // namespace tessaryn::app
