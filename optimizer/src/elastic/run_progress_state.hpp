#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "optimizer/src/elastic/optimizer_events.hpp"

namespace tessaryn::optimizer {

// Seconds since the run began, never decreasing; every event of the run is stamped with it.
using RunClock = std::function<double()>;

// The state of one run shared with each of its reporting solves; changed only under the
// solve's run-state lock while a solve runs, by the driver between solves.
struct RunProgressState {
  ProgressSink progress_sink;
  ActivitySink activity_sink;
  RunClock clock;
  double last_snapshot_time = -std::numeric_limits<double>::infinity();
  double ideal_objective = 0.0;
  double worst_objective = 0.0;
  std::uint32_t solution_count = 0;
  std::optional<Proof> proof_state;
};

// Sends proofFound when the bound proves it: "sessionMustDrop" above the threshold + 0.5 (once
// per run), otherwise "ruleMustBend" above 0.5 (once, and never after "sessionMustDrop").
void apply_proof_test(RunProgressState& state, double bound, std::int64_t threshold,
                      double elapsed);

}  // namespace tessaryn::optimizer
