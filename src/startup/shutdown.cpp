/*
 * Cancels both runs before waiting, so that they wind down together within one grace period.
 */
#include "src/startup/shutdown.hpp"

#include "src/state/run_slot.hpp"

namespace tessaryn::app {

bool finish_long_running_commands(const AppState& state, AsyncRuntime& runtime) {
  state.running_optimizer->cancel();
  state.running_exploration->cancel();
  return runtime.wait_idle_for(kTaskGrace);
}

}  // namespace tessaryn::app
