#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/platform/child_process.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string system_error_text(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

bool set_non_blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

std::expected<ClaspProcess, std::string> ClaspProcess::start(
    const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::array<int, 2> input{-1, -1};
  std::array<int, 2> output{-1, -1};
  std::array<int, 2> error{-1, -1};
  auto close_all = [&] {
    for (auto* pair : {&input, &output, &error}) {
      close_fd((*pair)[0]);
      close_fd((*pair)[1]);
    }
  };
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input.data()) != 0 ||
      ::pipe2(output.data(), O_CLOEXEC) != 0 || ::pipe2(error.data(), O_CLOEXEC) != 0) {
    const int failure = errno;
    close_all();
    return std::unexpected(system_error_text("cannot create the pipes to clasp", failure));
  }
  const std::expected<int, int> pid =
      platform::start_bound_child(program, arguments, {input[1], output[1], error[1]});
  close_fd(input[1]);
  close_fd(output[1]);
  close_fd(error[1]);
  if (!pid) {
    close_all();
    return std::unexpected(system_error_text(
        ("cannot start the solver program " + program.string()).c_str(), pid.error()));
  }
  ClaspProcess process(*pid, input[0], output[0], error[0]);
  if (!set_non_blocking(input[0]) || !set_non_blocking(output[0]) || !set_non_blocking(error[0])) {
    return std::unexpected(system_error_text("cannot configure the pipes to clasp", errno));
  }
  return process;
}

ClaspProcess::ClaspProcess(pid_t pid, int input_fd, int output_fd, int error_fd)
    : pid_(pid), input_fd_(input_fd), output_fd_(output_fd), error_fd_(error_fd) {}

ClaspProcess::ClaspProcess(ClaspProcess&& other) noexcept
    : pid_(other.pid_),
      input_fd_(other.input_fd_),
      output_fd_(other.output_fd_),
      error_fd_(other.error_fd_) {
  other.pid_ = -1;
  other.input_fd_ = other.output_fd_ = other.error_fd_ = -1;
}

ClaspProcess::~ClaspProcess() {
  close_input();
  close_output();
  close_error();
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

void ClaspProcess::close_input() { close_fd(input_fd_); }
void ClaspProcess::close_output() { close_fd(output_fd_); }
void ClaspProcess::close_error() { close_fd(error_fd_); }

void ClaspProcess::send_signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

int ClaspProcess::wait(std::chrono::steady_clock::time_point kill_at) {
  if (pid_ <= 0) return -1;
  int status = 0;
  bool killed = false;
  for (;;) {
    const pid_t result = ::waitpid(pid_, &status, killed ? 0 : WNOHANG);
    if (result == pid_ || (result < 0 && errno != EINTR)) break;
    if (result == 0) {
      if (std::chrono::steady_clock::now() >= kill_at) {
        ::kill(pid_, SIGKILL);
        killed = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  }
  pid_ = -1;
  return status;
}

}  // namespace tessaryn::cp_sat::engine
