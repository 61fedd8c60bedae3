#pragma once

// One clasp child process and its three standard streams.

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaryn::cp_sat::engine {

// One clasp child: program on its standard input (a socket, so that a write to a child that
// has died fails with EPIPE instead of raising SIGPIPE), models on its standard output. The
// child is always reaped: the destructor kills and waits for one still running; and it ends
// with the thread that starts it, so a killed process leaves none behind.
class ClaspProcess {
 public:
  static std::expected<ClaspProcess, std::string> start(const std::filesystem::path& program,
                                                        const std::vector<std::string>& arguments);
  ClaspProcess(ClaspProcess&& other) noexcept;
  ClaspProcess& operator=(ClaspProcess&&) = delete;
  ~ClaspProcess();

  int input_fd() const { return input_fd_; }
  int output_fd() const { return output_fd_; }
  int error_fd() const { return error_fd_; }
  void close_input();
  void close_output();
  void close_error();

  void send_signal(int signal) const;
  // Waits for the child to end, killing it when it has not ended by the time given.
  int wait(std::chrono::steady_clock::time_point kill_at);

 private:
  ClaspProcess(pid_t pid, int input_fd, int output_fd, int error_fd);

  pid_t pid_ = -1;  // -1 once reaped
  int input_fd_ = -1;
  int output_fd_ = -1;
  int error_fd_ = -1;
};

}  // namespace tessaryn::cp_sat::engine
