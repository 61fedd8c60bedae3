#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "src/system/termination_signals.hpp"

namespace tessaryn::app {
namespace {

// The one flag the handlers raise: a signal handler can reach nothing else. Never freed, so a
// late signal never writes to a descriptor that has been closed and reused.
std::atomic<const ReadyFlag*> termination_flag{nullptr};

void on_termination_signal(int) {
  const int saved_errno = errno;
  if (const ReadyFlag* flag = termination_flag.load()) flag->raise();
  errno = saved_errno;
}

}  // namespace

std::expected<TerminationSignals, std::string> TerminationSignals::install() {
  if (termination_flag.load() != nullptr) {
    return std::unexpected(std::string("termination signals are caught already"));
  }
  auto flag = ReadyFlag::create();
  if (!flag) return std::unexpected(flag.error());
  termination_flag.store(new ReadyFlag(std::move(*flag)));

  struct sigaction action {};
  action.sa_handler = on_termination_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM}) {
    if (::sigaction(signal, &action, nullptr) != 0) {
      return std::unexpected(std::string("sigaction: ") + std::strerror(errno));
    }
    sigaddset(&signals, signal);
  }
  ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  return TerminationSignals(termination_flag.load());
}

void TerminationSignals::wait() const {
  while (!flag_->wait_for(std::chrono::hours(24))) {
  }
}

}  // namespace tessaryn::app
