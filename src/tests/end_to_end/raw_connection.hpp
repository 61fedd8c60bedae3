#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "running_program.hpp"

namespace tessaryn::app::testing {

// A TCP connection to the program that sends and reads bytes as they are, for requests no
// HTTP client would send.
class RawConnection {
 public:
  // A `receive_buffer` above 0 sets the socket's receive buffer to about that many bytes, for a
  // reader that the program's answers must wait for.
  explicit RawConnection(const RunningProgram& program, int receive_buffer = 0);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False when the bytes could not be sent (the program closed the connection).
  bool send(std::string_view bytes);
  // What arrives within `timeout`, up to the program's close or until `until` has arrived.
  std::string receive(std::chrono::milliseconds timeout, std::string_view until = {});
  // True when the program has closed the connection (waiting at most `timeout`); what it sent
  // before is kept for `receive`.
  bool closed_within(std::chrono::milliseconds timeout);

 private:
  // Reads what arrives next; false when nothing more can come before `until`.
  bool read_some(std::chrono::steady_clock::time_point until);

  int fd_ = -1;
  std::string received_;
  bool peer_closed_ = false;
};

// "Host: 127.0.0.1:PORT", the header every request to the program needs.
std::string host_header(const RunningProgram& program);

}  // namespace tessaryn::app::testing
