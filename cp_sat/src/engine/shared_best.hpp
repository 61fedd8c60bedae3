#pragma once

// The best solution of one search, shared by every thread that searches.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/search_response.hpp"

namespace tessaryn::cp_sat::engine {

struct AspifProgram;
struct SearchContext;

// clasp's rounds offer their models and the local search its finds; one that beats the best
// becomes the best and goes to the solution callback, one at a time, under the mutex that
// guards the best.
class SharedBest {
 public:
  struct Solution {
    std::vector<std::int64_t> values;
    Int128 inner = 0;           // their objective
    std::uint64_t version = 0;  // how many bests came before it
  };

  // What a model must be to become the best.
  enum class Acceptance {
    kBetter,
    // Also one that costs as much and differs: the rounds start from it from then on, but it
    // is no better and is not reported; the search answers with the last one reported.
    kNoWorse,
  };

  // Of the search in `context`, which must outlive this: from its incumbent, if any.
  explicit SharedBest(const SearchContext& context);
  SharedBest(const SharedBest&) = delete;
  SharedBest& operator=(const SharedBest&) = delete;

  // A model of clasp's, at its own cost, that beats the best becomes the best, goes to the
  // callback and to the local search; whether it did. Any thread. A model of a neighbourhood
  // drawn from an earlier best (`drawn_from`) is laid over the best as it stands when that
  // costs less and every rule holds.
  bool offer(std::vector<std::int64_t> values, const Solution* drawn_from = nullptr,
             Acceptance acceptance = Acceptance::kBetter) EXCLUDES(mutex_);
  // The local search's waiting solution, if any; one that no assignment can beat makes the
  // optimum known and halts the race.
  void collect_local_search() EXCLUDES(mutex_);

  bool has_solution() const EXCLUDES(mutex_);
  // A copy of the best solution; none before the first.
  std::optional<Solution> solution() const EXCLUDES(mutex_);
  // The highest cost in the program's units below the best solution's objective; negative
  // when nothing is below it.
  Int128 cost_below_best(const AspifProgram& program) const EXCLUDES(mutex_);
  // The same below the objective `inner`.
  static Int128 cost_below(const AspifProgram& program, Int128 inner);
  // The highest cost in the program's units at most the best solution's objective; negative
  // when none is.
  Int128 cost_at_most_best(const AspifProgram& program) const EXCLUDES(mutex_);

  // A proven lower bound on the objective.
  void raise_lower_bound(Int128 bound) EXCLUDES(mutex_);
  bool optimum_known() const EXCLUDES(mutex_);
  // No assignment beats the best solution, as `source` says.
  void set_optimum_known(std::string_view source) EXCLUDES(mutex_);

  // The final response, once the search has ended.
  CpSolverResponse final_response(const SearchOutcome& outcome) const EXCLUDES(mutex_);
  CpSolverResponse final_response(const SearchOutcome& outcome, const std::string& problem) const
      EXCLUDES(mutex_);

 private:
  // The final response with the last best reported.
  CpSolverResponse answer(const SearchOutcome& outcome, const std::string& problem) const
      REQUIRES(mutex_);
  bool improves(Int128 inner) const REQUIRES(mutex_);
  void keep(std::vector<std::int64_t> values, Int128 inner) REQUIRES(mutex_);

  const SearchContext& context_;
  const SearchResponse response_;
  mutable concurrency::Mutex mutex_;
  BestKnown known_ GUARDED_BY(mutex_);
  // The last best reported, while `known_` has moved sideways from it; the final answer.
  std::optional<std::vector<std::int64_t>> reported_ GUARDED_BY(mutex_);
  std::uint64_t version_ GUARDED_BY(mutex_) = 0;  // of the best
};

}  // namespace tessaryn::cp_sat::engine
