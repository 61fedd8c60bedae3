#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaryn::app {

// The limits one connection of the loopback server works within.
struct ConnectionLimits {
  // A request must arrive whole (request line, headers and body) this soon after its first
  // byte.
  std::chrono::milliseconds request_deadline{10000};
  // Each write must make progress this soon, or the connection is given up.
  std::chrono::milliseconds write_timeout{10000};
  // A request reads at most this many bytes, headers and body together (a body announced
  // beyond the server's limit is read and dropped up to here).
  std::size_t request_bytes = 0;
};

// One accepted TCP connection as cpp-httplib reads and writes it: reads wait no later than the
// current request's deadline and stop at its byte budget; every wait also ends when the
// server's stop flag is raised. Owns the socket.
class LoopbackConnection final : public httplib::Stream {
 public:
  LoopbackConnection(int socket, int stop_fd, ConnectionLimits limits);
  ~LoopbackConnection() override;
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  // Waits at most `idle` for the first byte of the next request; false when the peer closed
  // the connection, the server stops or the time passed.
  bool wait_for_request(std::chrono::milliseconds idle);
  // Starts the next request's deadline and byte budget.
  void begin_request();
  // The current request did not arrive whole before its deadline.
  bool timed_out() const { return timed_out_; }

  // The connection ends after the answer being written (its request was not read whole).
  void close_after_answer() { closing_ = true; }
  bool closing() const { return closing_ || over_budget_ || timed_out_; }

  enum class Wake { ready, peer_gone, stopped, timeout };
  // Waits at most `timeout` for `fd` to become readable while the request has been read:
  // anything the peer sends then, its close included, ends the wait as `peer_gone`.
  Wake wait_beside(int fd, std::chrono::milliseconds timeout) const;

  // Writes a whole answer of its own ("Connection: close", a text body) at once and drops what
  // the peer has sent so far, for a connection that is closed next.
  void answer_now(int status, std::string_view text);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return socket_; }

 private:
  enum class Ready { yes, no, stopped };
  Ready wait_until_readable(std::chrono::steady_clock::time_point until) const;

  int socket_;
  int stop_fd_;
  ConnectionLimits limits_;
  // Bytes received and not yet handed to the reader: buffer_[buffer_begin_, buffer_end_).
  std::string buffer_;
  std::size_t buffer_begin_ = 0;
  std::size_t buffer_end_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
  std::size_t request_bytes_read_ = 0;
  bool timed_out_ = false;
  bool over_budget_ = false;
  bool closing_ = false;
};

}  // namespace tessaryn::app
