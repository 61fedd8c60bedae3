#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "concurrency/src/thread_safety.hpp"
#include "optimizer/src/elastic/optimizer_events.hpp"

namespace tessaryn::optimizer {

// Reads the seconds since the run began, never decreasing; every event of the run is stamped
// with it.
using ElapsedSecondsReader = std::function<double()>;

// The state of one run shared with each of its reporting solves. The sinks, the clock and the
// objective range are set before the first solve and only read after that.
struct RunProgressState {
  ProgressSink progress_sink;
  ActivitySink activity_sink;
  ElapsedSecondsReader clock;
  double ideal_objective = 0.0;
  double worst_objective = 0.0;

  // Orders every event of the run (the sinks are called with it held, one call at a time) and
  // guards the counters below.
  concurrency::Mutex mutex;
  double last_snapshot_time GUARDED_BY(mutex) = -std::numeric_limits<double>::infinity();
  std::uint32_t solution_count GUARDED_BY(mutex) = 0;
  std::optional<Proof> proof_state GUARDED_BY(mutex);

  // Before each solve: its first solution is summarised at once.
  void begin_solve() EXCLUDES(mutex);
  bool proof_sent() EXCLUDES(mutex);
  // The proof test of a bound the run driver has (apply_proof_test below).
  void prove(double bound, std::int64_t threshold, double elapsed) EXCLUDES(mutex);
  // An event of the run driver's own, in order with those of the solves.
  void send(const OptimizerActivityEvent& event) EXCLUDES(mutex);
};

// Sends proofFound when the bound proves it: "sessionMustDrop" above the threshold + 0.5 (once
// per run), otherwise "ruleMustBend" above 0.5 (once, and never after "sessionMustDrop").
void apply_proof_test(RunProgressState& state, double bound, std::int64_t threshold, double elapsed)
    REQUIRES(state.mutex);

}  // namespace tessaryn::optimizer
