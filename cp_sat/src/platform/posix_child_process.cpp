// The child is made with vfork: it shares this process's memory until it runs the program, so
// starting one costs no copy of a large process's page tables. Until then it makes only system
// calls, with every signal blocked, so that no handler of this process runs in it.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "cp_sat/src/platform/child_process.hpp"

extern char** environ;

namespace tessaryn::cp_sat::platform {
namespace {

// What the child needs, prepared before it exists.
struct ChildSetup {
  const char* program;
  char* const* argv;
  ChildStreams streams;
  ChildBond bond;
  pid_t parent;
  // Where the child leaves errno when the program does not start; shared memory until then.
  volatile int* start_error;
};

constexpr int kStartFailedStatus = 127;

// The signals that end a program: at their defaults in the child, even where this process
// ignores them (a background job ignores SIGINT).
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGPIPE, SIGHUP, SIGQUIT};

[[noreturn]] void fail(const ChildSetup& setup, int error) noexcept {
  *setup.start_error = error;
  ::_exit(kStartFailedStatus);
}

[[noreturn]] void run_child(const ChildSetup& setup) noexcept {
  // The handlers of this process go before any signal is let through.
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) != 0) continue;
    if (action.sa_handler != SIG_IGN && action.sa_handler != SIG_DFL) {
      action.sa_handler = SIG_DFL;
      ::sigaction(signal, &action, nullptr);
    }
  }
  for (int signal : kEndingSignals) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(signal, &action, nullptr);
  }
  // In its group before this process can signal the group.
  if (::setpgid(0, setup.bond.process_group) != 0) fail(setup, errno);
  // Killed with the thread that started it; a parent gone before that took hold has left it
  // to another.
  if (setup.bond.dies_with_thread) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail(setup, errno);
    if (::getppid() != setup.parent) fail(setup, ESRCH);
  }
  // Above the standard streams first, so that none is overwritten before it has been moved.
  int streams[] = {setup.streams.input, setup.streams.output, setup.streams.error};
  for (int& fd : streams) {
    if (fd <= STDERR_FILENO) fd = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  }
  for (int target = 0; target < 3; ++target) {
    if (::dup2(streams[target], target) < 0) fail(setup, errno);
  }
  ::close_range(STDERR_FILENO + 1, ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(setup.program, setup.argv, environ);
  fail(setup, errno);
}

// Apart, so that nothing of the caller's frame lives across the vfork.
[[gnu::noinline]] pid_t fork_child(const ChildSetup& setup) {
  const pid_t pid = ::vfork();
  if (pid == 0) run_child(setup);
  return pid;
}

}  // namespace

std::expected<int, int> start_child(const std::filesystem::path& program,
                                    const std::vector<std::string>& arguments, ChildStreams streams,
                                    ChildBond bond) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  volatile int start_error = 0;
  const ChildSetup setup{program.c_str(), argv.data(), streams, bond, ::getpid(), &start_error};

  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t pid = fork_child(setup);
  const int fork_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);

  if (pid < 0) return std::unexpected(fork_error);
  if (start_error != 0) {
    const int error = start_error;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::unexpected(error);
  }
  return pid;
}

}  // namespace tessaryn::cp_sat::platform
