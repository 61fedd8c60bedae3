#pragma once

// One clasp child process, its three standard streams and the process group it runs in.

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::cp_sat::engine {

// One clasp child: program on its standard input (a socket, so that a write to a child that
// has died fails with EPIPE instead of raising SIGPIPE), models on its standard output.
//
// clasp runs in a process group of its own with whatever it starts (the real clasp behind a
// wrapper script, helpers): signals go to the whole group, and the group is killed once clasp
// has been waited for, so nothing of it outlives its round. The group is led by a reaper, a
// shell that ignores the signals that end a program and waits on a pipe that only this process
// holds. However this process ends, killed included, the pipe closes and the reaper kills the
// group: a death signal would reach only the direct child. As the group's leader it also keeps
// the group's id from being taken by another group while the group is signalled.
//
// The child is always reaped: the destructor kills the group and waits for what is left.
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

  // Readable once clasp itself has ended; -1 where the system gives no such descriptor.
  int exit_fd() const { return exit_fd_; }
  // Whether clasp itself has ended (it is not reaped yet).
  bool ended() const;

  // To the whole group.
  void send_signal(int signal) const;
  // Waits for clasp to end, killing the group when it has not ended by the time given; then
  // kills what is left of the group. clasp's wait status.
  int wait(std::chrono::steady_clock::time_point kill_at);
  // clasp's wait status, once it has been waited for.
  std::optional<int> wait_status() const { return wait_status_; }

 private:
  ClaspProcess(pid_t pid, pid_t group, int input_fd, int output_fd, int error_fd, int lifeline_fd);
  void end_group();

  pid_t pid_ = -1;    // -1 once reaped
  pid_t group_ = -1;  // the reaper's id, the group's; -1 once reaped
  int input_fd_ = -1;
  int output_fd_ = -1;
  int error_fd_ = -1;
  int lifeline_fd_ = -1;  // closed with this process: the reaper then kills the group
  int exit_fd_ = -1;
  std::optional<int> wait_status_;
};

// How a child ended, from its wait status: "exited with status 1", "was killed by signal 9
// (Killed)".
std::string describe_wait_status(int status);

}  // namespace tessaryn::cp_sat::engine
