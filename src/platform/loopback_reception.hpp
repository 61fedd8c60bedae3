#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "concurrency/src/thread_safety.hpp"
#include "src/platform/listening_socket.hpp"
#include "src/system/ready_flag.hpp"

namespace tessaryn::app {

// Where a new connection of the loopback server waits until the head of its first request
// (request line and headers) has arrived, and where a connection that ends after an answer
// takes in what its peer still sends before it closes, so that the close never resets the
// answer away. One thread serves them all: a connection that holds its head back costs a
// descriptor and the bytes it sent, never a thread.
class LoopbackReception {
 public:
  struct Limits {
    // The first request's head must arrive whole this soon after the connection; it is
    // answered 408 and closed otherwise.
    std::chrono::milliseconds head_deadline;
    // ... in at most this many bytes; it is answered 431 and closed otherwise.
    std::size_t head_bytes;
    // Connections waiting for their head at once; a new one closes the oldest with a 503.
    std::size_t waiting;
    // A connection that ends takes in its peer's bytes at most this long ...
    std::chrono::milliseconds drain_time;
    // ... and at most this many of them.
    std::size_t drain_bytes;
    // Connections ending at once; a new one closes the oldest at once.
    std::size_t draining;
  };

  // A connection whose first request head has arrived: what it sent so far (the head and
  // anything after it), how much of that is the head, and when its first byte came.
  struct Arrival {
    int socket = -1;
    std::string received;
    std::size_t head_size = 0;
    std::chrono::steady_clock::time_point first_byte;
  };

  // `wake` is the reception's own flag, raised when a connection is handed over to it.
  LoopbackReception(const ListeningSocket& listening, int stop_fd, ReadyFlag wake, Limits limits);
  ~LoopbackReception();
  LoopbackReception(const LoopbackReception&) = delete;
  LoopbackReception& operator=(const LoopbackReception&) = delete;

  // Accepts connections and reads their heads until `stop_fd` is readable, handing each
  // connection whose head has arrived to `arrived` (on this thread, which it must not hold).
  // Then closes every connection still here.
  void run(const std::function<void(Arrival)>& arrived);

  // From any thread: ends the connection on `socket`, which it takes over: nothing more is
  // sent, and what the peer still sends is dropped until it closes or a limit is reached.
  void end_connection(int socket);

 private:
  struct Waiting {
    int socket = -1;
    std::string received;
    std::chrono::steady_clock::time_point accepted;
    std::chrono::steady_clock::time_point first_byte;
  };
  struct Draining {
    int socket = -1;
    std::chrono::steady_clock::time_point until;
    std::size_t taken = 0;
  };

  void take_ended_connections();
  void accept_waiting(std::chrono::steady_clock::time_point now);
  // False once the connection has left the waiting ones.
  bool read_head(Waiting& waiting, const std::function<void(Arrival)>& arrived);
  // False once the connection is closed.
  bool drain(Draining& draining) const;
  void refuse(int socket, int status, const std::string& text);
  void start_draining(int socket);

  const ListeningSocket& listening_;
  const int stop_fd_;
  const Limits limits_;
  // Raised by `end_connection`: ended connections wait to be taken.
  const ReadyFlag wake_;

  // Only the reception's thread reaches these; oldest first.
  std::vector<Waiting> waiting_;
  std::vector<Draining> draining_;
  std::chrono::steady_clock::time_point accepting_again_{};

  concurrency::Mutex mutex_;
  // Sockets handed over by `end_connection`; after `run` they are closed at once.
  std::vector<int> ended_ GUARDED_BY(mutex_);
  bool running_ GUARDED_BY(mutex_) = true;
};

}  // namespace tessaryn::app
