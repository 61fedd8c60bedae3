/*
 * Accepts connections and holds them until the head of their first request is complete, all in one
 * poll loop, so that a silent peer costs no thread. A socket moves from `waiting_` either to the
 * `arrived` callback, which takes it over, or through `refuse` to `draining_`, where input is
 * discarded until the peer closes or a limit is reached. Other threads return finished sockets
 * through `end_connection`, which shares `ended_` and `running_` with the loop under `mutex_` and
 * wakes it. `waiting_` and `draining_` are used without a lock and belong to the thread in `run`.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "src/platform/loopback_connection.hpp"
#include "src/platform/loopback_reception.hpp"
#include "src/platform/posix_poll.hpp"

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kHeadEnd = "\r\n\r\n";
// Connections accepted at most before the reception looks at those it has.
constexpr int kAcceptBurst = 64;
// How long accepting pauses while the process has no descriptor left.
constexpr auto kNoDescriptorPause = 50ms;

// Drops what has arrived on `socket` so far, up to a bound: the close of a socket with unread
// bytes resets the connection, which can cost the peer an answer it has not read yet.
void drop_unread(int socket) {
  std::array<char, 4096> discard;
  // At most 64 rounds of 4096 bytes, 262144 in all, so a peer that keeps sending cannot hold the
  // caller here.
  for (int round = 0; round < 64; ++round) {
    if (::recv(socket, discard.data(), discard.size(), MSG_DONTWAIT) <= 0) return;
  }
}

}  // namespace

LoopbackReception::LoopbackReception(const ListeningSocket& listening, int stop_fd, ReadyFlag wake,
                                     Limits limits)
    : listening_(listening), stop_fd_(stop_fd), limits_(limits), wake_(std::move(wake)) {}

// After `run` has returned the lists are already empty; this closes what is left if it never ran.
LoopbackReception::~LoopbackReception() {
  for (const Waiting& waiting : waiting_) ::close(waiting.socket);
  for (const Draining& draining : draining_) ::close(draining.socket);
  concurrency::MutexLock lock(mutex_);
  for (int socket : ended_) ::close(socket);
}

// Takes over `socket` from any thread. The check of `running_` and the push share one lock with
// the end of `run`, so a socket is either in `ended_` for the final sweep or closed here, and none
// is left behind.
void LoopbackReception::end_connection(int socket) {
  ::shutdown(socket, SHUT_WR);
  concurrency::MutexLock lock(mutex_);
  if (!running_) {
    drop_unread(socket);
    ::close(socket);
    return;
  }
  ended_.push_back(socket);
  wake_.raise();
}

void LoopbackReception::take_ended_connections() {
  std::vector<int> ended;
  {
    concurrency::MutexLock lock(mutex_);
    // Swapped out so that the lock is held only briefly.
    ended.swap(ended_);
  }
  for (int socket : ended) start_draining(socket);
}

void LoopbackReception::start_draining(int socket) {
  draining_.push_back(Draining{.socket = socket, .until = Clock::now() + limits_.drain_time});
}

// The socket now belongs to `draining_`, so the caller must remove its own entry or the descriptor
// would be closed twice.
void LoopbackReception::refuse(int socket, int status, const std::string& text) {
  write_closing_answer(socket, status, text);
  start_draining(socket);
}

void LoopbackReception::run(const std::function<void(Arrival)>& arrived) {
  const std::string late =
      "the request's head did not arrive within " +
      std::to_string(
          std::chrono::duration_cast<std::chrono::seconds>(limits_.head_deadline).count()) +
      " s";
  std::vector<pollfd> watches;
  for (;;) {
    take_ended_connections();
    const auto now = Clock::now();
    std::erase_if(waiting_, [&](const Waiting& waiting) {
      if (now < waiting.accepted + limits_.head_deadline) return false;
      // A connection that never sent a byte is closed without an answer; one with a partial head
      // is told 408.
      if (waiting.received.empty()) {
        ::close(waiting.socket);
      } else {
        refuse(waiting.socket, 408, late);
      }
      return true;
    });
    // Beyond their limit, the oldest of the ending connections close at once.
    std::size_t surplus = draining_.size() - std::min(draining_.size(), limits_.draining);
    std::erase_if(draining_, [&](const Draining& draining) {
      if (surplus == 0 && now < draining.until) return false;
      if (surplus > 0) --surplus;
      ::close(draining.socket);
      return true;
    });

    // Sleep until the earliest deadline of any connection, or an hour if there is none.
    auto wake_at = now + 1h;
    for (const Waiting& waiting : waiting_) {
      wake_at = std::min(wake_at, waiting.accepted + limits_.head_deadline);
    }
    for (const Draining& draining : draining_) wake_at = std::min(wake_at, draining.until);
    const bool accepting = now >= accepting_again_;
    if (!accepting) wake_at = std::min(wake_at, accepting_again_);

    watches.clear();
    watches.push_back(pollfd{.fd = stop_fd_, .events = POLLIN, .revents = 0});
    watches.push_back(pollfd{.fd = wake_.fd(), .events = POLLIN, .revents = 0});
    // poll skips a negative descriptor, so a pause in accepting leaves index 2 in place and the
    // connections still start at index 3. Watching the socket during the pause would wake the loop
    // again and again.
    watches.push_back(
        pollfd{.fd = accepting ? listening_.fd() : -1, .events = POLLIN, .revents = 0});
    for (const Waiting& waiting : waiting_) {
      watches.push_back(pollfd{.fd = waiting.socket, .events = POLLIN, .revents = 0});
    }
    for (const Draining& draining : draining_) {
      watches.push_back(pollfd{.fd = draining.socket, .events = POLLIN, .revents = 0});
    }
    poll_until(watches, wake_at);
    if (watches[0].revents != 0) break;
    // Lowered before the next round takes `ended_`: a socket added after that raises the flag
    // again and is not missed.
    if (watches[1].revents != 0) wake_.lower();

    // Both are only appended to from here on, so the watches still match their first entries.
    const std::size_t waiting_count = waiting_.size();
    const std::size_t draining_count = draining_.size();
    // Entries are only marked here and erased after both scans, since erasing earlier would shift
    // them against their watches.
    std::vector<bool> gone(waiting_count + draining_count, false);
    for (std::size_t i = 0; i < waiting_count; ++i) {
      if (watches[3 + i].revents != 0) gone[i] = !read_head(waiting_[i], arrived);
    }
    for (std::size_t i = 0; i < draining_count; ++i) {
      if (watches[3 + waiting_count + i].revents != 0) {
        gone[waiting_count + i] = !drain(draining_[i]);
      }
    }
    std::size_t index = 0;
    std::erase_if(waiting_, [&](const Waiting&) { return index < waiting_count && gone[index++]; });
    index = 0;
    std::erase_if(draining_, [&](const Draining&) {
      // `read_head` may have added refused connections to `draining_` in this round. They lie past
      // `draining_count`, had no watch and are kept.
      const bool closed = index < draining_count && gone[waiting_count + index];
      ++index;
      return closed;
    });
    // Comes last, because it can add to and remove from `waiting_`.
    if (watches[2].revents != 0) accept_waiting(Clock::now());
  }

  for (const Waiting& waiting : waiting_) ::close(waiting.socket);
  waiting_.clear();
  for (const Draining& draining : draining_) ::close(draining.socket);
  draining_.clear();
  concurrency::MutexLock lock(mutex_);
  // From here on `end_connection` closes sockets itself.
  running_ = false;
  for (int socket : ended_) ::close(socket);
  ended_.clear();
}

void LoopbackReception::accept_waiting(Clock::time_point now) {
  // Connections beyond the burst stay queued, and the next poll reports them at once.
  for (int accepted = 0; accepted < kAcceptBurst; ++accepted) {
    const auto socket = listening_.accept_waiting();
    if (!socket) {
      if (socket.error() == ListeningSocket::NotAccepted::no_descriptor_left) {
        accepting_again_ = now + kNoDescriptorPause;
      }
      return;
    }
    // The newcomer gets the place of the longest-waiting connection, which is at the front because
    // entries are appended.
    if (waiting_.size() >= limits_.waiting) {
      refuse(waiting_.front().socket, 503,
             "too many connections are waiting for their request (at most " +
                 std::to_string(limits_.waiting) + ")");
      waiting_.erase(waiting_.begin());
    }
    waiting_.push_back(
        Waiting{.socket = *socket, .received = {}, .accepted = now, .first_byte = now});
  }
}

// Returns true while the head is incomplete. False means the socket has been closed, refused or
// handed to `arrived`, and the entry must go.
bool LoopbackReception::read_head(Waiting& waiting, const std::function<void(Arrival)>& arrived) {
  std::array<char, kSocketReadChunk> buffer;
  for (;;) {
    const ssize_t got = ::recv(waiting.socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (got <= 0) {
      ::close(waiting.socket);
      return false;
    }
    if (waiting.received.empty()) waiting.first_byte = Clock::now();
    const std::size_t scanned = waiting.received.size();
    waiting.received.append(buffer.data(), static_cast<std::size_t>(got));
    // Starts three bytes back, as the end mark may be split between reads. If 100 bytes ended in
    // its first three characters, the search starts at 97, finds the mark there and gives a head
    // size of 101.
    const std::size_t end =
        waiting.received.find(kHeadEnd, scanned >= kHeadEnd.size() ? scanned - 3 : 0);
    const std::size_t head_size = end == std::string::npos ? 0 : end + kHeadEnd.size();
    // The limit applies to the head alone; body bytes that came with it are passed on in
    // `received`. A complete but too long head falls through to the 431 below.
    if (head_size != 0 && head_size <= limits_.head_bytes) {
      arrived(Arrival{.socket = waiting.socket,
                      .received = std::move(waiting.received),
                      .head_size = head_size,
                      .first_byte = waiting.first_byte});
      return false;
    }
    if (waiting.received.size() > limits_.head_bytes) {
      refuse(waiting.socket, 431,
             "the request's head exceeds " + std::to_string(limits_.head_bytes) + " bytes");
      return false;
    }
  }
}

// Returns true to keep waiting for input. End of stream, an error or more than `drain_bytes` in
// total closes the socket.
bool LoopbackReception::drain(Draining& draining) const {
  std::array<char, kSocketReadChunk> discard;
  for (;;) {
    const ssize_t got = ::recv(draining.socket, discard.data(), discard.size(), MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (got > 0) {
      draining.taken += static_cast<std::size_t>(got);
      if (draining.taken <= limits_.drain_bytes) continue;
    }
    ::close(draining.socket);
    return false;
  }
}

}  // namespace tessaryn::app
