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
  // A request reads at most this many bytes, head and body together with the framing of a
  // chunked body.
  std::size_t request_bytes = 0;
};

// One accepted TCP connection as cpp-httplib reads and writes it: reads wait no later than the
// current request's deadline and stop at its byte budget; every wait for the peer's bytes also
// ends when the server's stop flag is raised, and every write once its abandon flag is: an
// answer being written when the server stops is still written whole, within the server's
// grace. Owns the socket until `release`. Only the thread that serves the connection uses it;
// other threads reach it through those two flags alone.
class LoopbackConnection final : public httplib::Stream {
 public:
  // `received`: what the peer has sent already; the first request began with its byte at
  // `first_byte`.
  LoopbackConnection(int socket, int stop_fd, int abandon_fd, ConnectionLimits limits,
                     std::string received, std::chrono::steady_clock::time_point first_byte);
  ~LoopbackConnection() override;
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  // Waits at most `idle` for the first byte of the next request; false when the peer closed
  // the connection, the server stops or the time passed.
  bool wait_for_request(std::chrono::milliseconds idle);
  // Starts the next request's deadline (from its first byte) and byte budget.
  void begin_request();
  // The current request did not arrive whole before its deadline.
  bool timed_out() const { return timed_out_; }
  // The current request has read its whole byte budget.
  bool over_budget() const { return over_budget_; }
  // The server's stop ended a read of the current request.
  bool stopped() const { return stopped_; }

  // The connection ends after the answer being written (its request was not read whole).
  void close_after_answer() { closing_ = true; }
  bool closing() const { return closing_ || over_budget_ || timed_out_ || stopped_; }

  enum class Wake { ready, peer_gone, stopped, timeout };
  // Waits at most `timeout` for `fd` to become readable while the request has been read:
  // anything the peer sends then, its close included, ends the wait as `peer_gone`.
  Wake wait_beside(int fd, std::chrono::milliseconds timeout) const;

  // Writes a whole answer of its own at once, for a connection that ends next.
  void answer_now(int status, std::string_view text);

  // Gives up the socket, which the caller closes.
  int release();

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
  int abandon_fd_;
  ConnectionLimits limits_;
  // Bytes received and not yet handed to the reader: buffer_[buffer_begin_, buffer_end_).
  std::string buffer_;
  std::size_t buffer_begin_ = 0;
  std::size_t buffer_end_ = 0;
  std::chrono::steady_clock::time_point first_byte_;
  std::chrono::steady_clock::time_point deadline_{};
  std::size_t request_bytes_read_ = 0;
  bool timed_out_ = false;
  bool over_budget_ = false;
  bool stopped_ = false;
  bool closing_ = false;
};

// Writes a whole answer ("Connection: close", a text body) on `socket` without waiting, and
// sends nothing after it: for a connection that ends next.
void write_closing_answer(int socket, int status, std::string_view text);

}  // namespace tessaryn::app
