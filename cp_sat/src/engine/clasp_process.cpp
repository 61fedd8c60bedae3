/*
 * Runs clasp as a child process in a group of its own and takes the whole group down when clasp is
 * done with. A small shell leads the group and waits on a lifeline pipe whose writing end this
 * process holds, so the group is killed even if this process dies first. Signals go to the group,
 * while waiting is for clasp itself. Both the destructor and a finished wait reap clasp first and
 * the leader last.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/platform/child_process.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// The group's leader: deaf to the signals that stop clasp, it kills the group once its input
// ends, which happens only when this process has ended.
constexpr const char* kReaperScript = "trap '' INT TERM HUP QUIT PIPE; read _; kill -KILL 0";

// Resetting to -1 makes a second close harmless; otherwise it could hit an unrelated file that was
// given the same number.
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

// Blocks until the process has ended, so callers send SIGKILL first. A signal that interrupts the
// wait only restarts it.
int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The descriptor becomes readable when the process ends, so a poll can watch for it. It is -1
// where the system lacks the call, and callers then have to ask ended().
int open_exit_fd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// The reaper, leading a new group; its input is the lifeline's reading end.
std::expected<pid_t, std::string> start_reaper(int lifeline_read) {
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing < 0) return std::unexpected(system_error_text("cannot open /dev/null", errno));
  const std::expected<int, int> pid = platform::start_child(
      "/bin/sh", {"sh", "-c", kReaperScript}, {lifeline_read, nothing, nothing},
      {.process_group = 0, .dies_with_thread = false});
  ::close(nothing);
  if (!pid) {
    return std::unexpected(
        system_error_text("cannot start the solver's process group (/bin/sh)", pid.error()));
  }
  return *pid;
}

}  // namespace

std::string describe_wait_status(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = ::strsignal(signal);
    return "was killed by signal " + std::to_string(signal) +
           (name != nullptr ? " (" + std::string(name) + ")" : "");
  }
  return "ended with wait status " + std::to_string(status);
}

std::expected<ClaspProcess, std::string> ClaspProcess::start(
    const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::array<int, 2> input{-1, -1};
  std::array<int, 2> output{-1, -1};
  std::array<int, 2> error{-1, -1};
  std::array<int, 2> lifeline{-1, -1};
  auto close_all = [&] {
    for (auto* pair : {&input, &output, &error, &lifeline}) {
      close_fd((*pair)[0]);
      close_fd((*pair)[1]);
    }
  };
  // Close-on-exec matters most for the lifeline: a child that inherited its writing end would keep
  // the reaper from ever seeing the end of its input. clasp's input is a socket because send can
  // suppress SIGPIPE, which write on a pipe cannot.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input.data()) != 0 ||
      ::pipe2(output.data(), O_CLOEXEC) != 0 || ::pipe2(error.data(), O_CLOEXEC) != 0 ||
      ::pipe2(lifeline.data(), O_CLOEXEC) != 0) {
    // Saved first, since the closes may overwrite errno.
    const int failure = errno;
    close_all();
    return std::unexpected(system_error_text("cannot create the pipes to clasp", failure));
  }
  const std::expected<pid_t, std::string> group = start_reaper(lifeline[0]);
  close_fd(lifeline[0]);
  if (!group) {
    close_all();
    return std::unexpected(group.error());
  }
  const std::expected<int, int> pid =
      platform::start_child(program, arguments, {input[1], output[1], error[1]},
                            {.process_group = *group, .dies_with_thread = true});
  // The child has its own copies. If this process kept the writing ends, the output and error
  // streams would never reach their end.
  close_fd(input[1]);
  close_fd(output[1]);
  close_fd(error[1]);
  // The reaper is already running here, so it has to be killed and reaped as well.
  if (!pid) {
    ::kill(-*group, SIGKILL);
    reap(*group);
    close_all();
    return std::unexpected(system_error_text(
        ("cannot start the solver program " + program.string()).c_str(), pid.error()));
  }
  // From here the object owns the descriptors and both processes, so a failure below cleans up
  // through its destructor and not through close_all.
  ClaspProcess process(*pid, *group, input[0], output[0], error[0], lifeline[1]);
  if (!set_non_blocking(input[0]) || !set_non_blocking(output[0]) || !set_non_blocking(error[0])) {
    return std::unexpected(system_error_text("cannot configure the pipes to clasp", errno));
  }
  return process;
}

ClaspProcess::ClaspProcess(pid_t pid, pid_t group, int input_fd, int output_fd, int error_fd,
                           int lifeline_fd)
    : pid_(pid),
      group_(group),
      input_fd_(input_fd),
      output_fd_(output_fd),
      error_fd_(error_fd),
      lifeline_fd_(lifeline_fd),
      exit_fd_(open_exit_fd(pid)) {}

// The source is left with -1 everywhere, so its destructor neither kills nor closes anything.
ClaspProcess::ClaspProcess(ClaspProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      group_(std::exchange(other.group_, -1)),
      input_fd_(std::exchange(other.input_fd_, -1)),
      output_fd_(std::exchange(other.output_fd_, -1)),
      error_fd_(std::exchange(other.error_fd_, -1)),
      lifeline_fd_(std::exchange(other.lifeline_fd_, -1)),
      exit_fd_(std::exchange(other.exit_fd_, -1)),
      wait_status_(other.wait_status_) {}

ClaspProcess::~ClaspProcess() {
  close_input();
  close_output();
  close_error();
  // Skipped after a completed wait, which has already reaped clasp and set pid_ to -1.
  if (pid_ > 0) {
    send_signal(SIGKILL);
    reap(pid_);
    pid_ = -1;
  }
  end_group();
  close_fd(exit_fd_);
}

void ClaspProcess::close_input() { close_fd(input_fd_); }
void ClaspProcess::close_output() { close_fd(output_fd_); }
void ClaspProcess::close_error() { close_fd(error_fd_); }

bool ClaspProcess::ended() const {
  if (pid_ <= 0) return true;
  siginfo_t info{};
  // WNOWAIT leaves the child unreaped, so wait can still collect its status. With WNOHANG the call
  // also returns 0 while the child runs, leaving si_pid at 0, hence the comparison.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid_;
}

void ClaspProcess::send_signal(int signal) const {
  // The negative number addresses the whole group, helpers of clasp included. The leader ignores
  // INT and TERM but not SIGKILL.
  if (group_ > 0) ::kill(-group_, signal);
}

// Looks every 2 ms until `kill_at`, then kills the group and blocks until clasp is reaped. Later
// calls return the stored status.
int ClaspProcess::wait(std::chrono::steady_clock::time_point kill_at) {
  if (pid_ <= 0) return wait_status_.value_or(-1);
  int status = 0;
  bool killed = false;
  for (;;) {
    const pid_t result = ::waitpid(pid_, &status, killed ? 0 : WNOHANG);
    if (result == pid_ || (result < 0 && errno != EINTR)) break;
    if (result == 0) {
      if (std::chrono::steady_clock::now() >= kill_at) {
        send_signal(SIGKILL);
        killed = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  }
  // Once reaped, the number may be given to another process, so it is forgotten at once.
  pid_ = -1;
  wait_status_ = status;
  end_group();
  return status;
}

// The kill comes before the reap because the unreaped leader keeps the group's number from being
// reused. This also ends helpers that outlived clasp.
void ClaspProcess::end_group() {
  if (group_ <= 0) return;
  ::kill(-group_, SIGKILL);
  reap(group_);
  group_ = -1;
  close_fd(lifeline_fd_);
}

}  // namespace tessaryn::cp_sat::engine
