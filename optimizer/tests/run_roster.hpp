#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "optimizer/src/run/roster_optimizer.hpp"

namespace tessaryn::optimizer::testing {

struct RunResult {
  roster::RosterSolution roster;
  std::vector<double> progress_objectives;  // of every progress event, in order
};

// A run of the school within the budget; with `stop_at_first`, stopped as soon as its first roster
// is reported, so that the roster it keeps comes from a solve without the preferences.
inline RunResult run_roster(const OptimizerInput& input, double budget, bool stop_at_first) {
  const auto token = CancelToken::create();
  std::mutex mutex;  // guards found and objectives
  std::condition_variable found_changed;
  bool found = false;
  std::vector<double> objectives;
  std::atomic<bool> done{false};
  std::thread stopper;
  if (stop_at_first) {
    // The token is never cancelled from the sink: the sink runs under the solve's lock.
    stopper = std::thread([&] {
      std::unique_lock lock(mutex);
      found_changed.wait(lock, [&] { return found || done.load(); });
      if (found) token->cancel();
    });
  }
  auto roster = CpSatOptimizer().run(
      input, budget, token, nullptr,
      [&](const SolutionProgressEvent& event) {
        std::lock_guard lock(mutex);
        objectives.push_back(event.objective_value);
        found = true;
        found_changed.notify_all();
      },
      nullptr);
  {
    std::lock_guard lock(mutex);
    done.store(true);
  }
  found_changed.notify_all();
  if (stopper.joinable()) stopper.join();
  EXPECT_TRUE(roster.has_value()) << roster.error().message();
  return {roster ? std::move(*roster) : roster::RosterSolution{}, std::move(objectives)};
}

}  // namespace tessaryn::optimizer::testing
