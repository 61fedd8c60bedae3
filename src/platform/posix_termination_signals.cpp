/*
 * Turns SIGINT or SIGTERM into one call of `on_signal` on a thread of its own. Blocking has to
 * happen before other threads start, since they inherit the mask and an unblocked thread could
 * take the signal instead of sigwait.
 */
#include <pthread.h>
#include <signal.h>

#include "src/platform/termination_signals.hpp"

namespace tessaryn::app {
namespace {

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void block_termination_signals() {
  const sigset_t set = termination_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::jthread wait_for_termination_signal(std::function<void()> on_signal) {
  return std::jthread([on_signal = std::move(on_signal)] {
    const sigset_t set = termination_set();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    on_signal();
  });
}

}  // namespace tessaryn::app
