#pragma once

// The local search on threads of its own, racing clasp.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/local_search_patience.hpp"
#include "cp_sat/src/engine/step_hook.hpp"
#include "cp_sat/src/engine/thread_starter.hpp"

namespace tessaryn::cp_sat::engine {

class LeastMeasures;
class LinearRows;
struct LocalSearchRows;
class WakeSignal;

struct LocalSearchSolution {
  std::vector<std::int64_t> values;
  Int128 objective = 0;  // sum(coeffs * values) of the objective
  bool optimal = false;  // no assignment has a smaller objective
};

// The local search on threads of its own (one search a thread, each with its own seed) from
// construction until halted, destroyed, or they find nothing better for a while; the solving
// thread is woken through `wake` when a solution waits, which it collects with take().
class LocalSearchRace {
 public:
  // The race on `searches` threads over the model's rows (with the objective's as the last),
  // each solution taken at its own cost (`least`, over the same rows), or why a thread could
  // not start. The searches' seeds are first_seed, first_seed + 1, ...
  static std::expected<std::unique_ptr<LocalSearchRace>, std::string> start(
      const CpModelProto& model, std::shared_ptr<const LinearRows> rows,
      std::shared_ptr<const LeastMeasures> least, Domains domains, const WakeSignal& wake,
      const ThreadStarter& start_thread, const StepHook& step_hook = {}, int searches = 1,
      std::uint64_t first_seed = 1, std::chrono::nanoseconds patience = kLocalSearchPatience);
  LocalSearchRace(const LocalSearchRace&) = delete;
  LocalSearchRace& operator=(const LocalSearchRace&) = delete;
  ~LocalSearchRace();

  void halt();
  // How many searches still use their threads.
  int running() const { return running_.load(); }
  // The best solution found since the last take, checked against the model now: none when it
  // breaks the model.
  std::optional<LocalSearchSolution> take() EXCLUDES(mutex_);
  // A solution found elsewhere: a search that stalls starts again from the best one known.
  void share(std::span<const std::int64_t> values, Int128 objective) EXCLUDES(mutex_);
  // What ended a search with an exception, the first such; the solving thread is woken when
  // one does. Empty when even its text could not be kept.
  std::optional<std::string> failure() const EXCLUDES(mutex_);

 private:
  LocalSearchRace(const CpModelProto& model, const WakeSignal& wake,
                  std::chrono::nanoseconds patience)
      : model_(model), wake_(wake), patience_(patience) {}
  void search(std::shared_ptr<const LocalSearchRows> rows, std::uint64_t seed) EXCLUDES(mutex_);
  // Makes `solution` the best known when it is better; false when it is not.
  bool keep_best(const LocalSearchSolution& solution) REQUIRES(mutex_);
  void fail(const char* cause) noexcept EXCLUDES(mutex_);

  const CpModelProto& model_;
  const WakeSignal& wake_;
  const std::chrono::nanoseconds patience_;
  std::atomic<bool> halted_{false};
  std::atomic<int> running_{0};
  mutable concurrency::Mutex mutex_;
  std::optional<LocalSearchSolution> waiting_ GUARDED_BY(mutex_);
  // Of every search and shared.
  std::optional<LocalSearchSolution> best_known_ GUARDED_BY(mutex_);
  std::vector<std::thread> threads_ GUARDED_BY(mutex_);
  std::optional<std::string> failure_ GUARDED_BY(mutex_);
};

}  // namespace tessaryn::cp_sat::engine
