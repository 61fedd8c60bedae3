#pragma once

// What the rounds of one search share, whichever thread runs them: the best solution, how the
// search stands, and the steps that every round's clasp goes through.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/round_policy.hpp"
#include "cp_sat/src/engine/search_response.hpp"
#include "cp_sat/src/engine/shared_best.hpp"

namespace tessaryn::cp_sat::engine {

class ClaspExchange;
struct SearchContext;
struct SearchRound;

inline constexpr const char* kUndecodableModel =
    "clasp printed a model with atoms the program does not have";

// How the search stands between its rounds: the full rounds read and write it on the solving
// thread, the neighbourhood rounds on their workers.
struct SearchStanding {
  concurrency::Mutex mutex;
  SearchOutcome outcome GUARDED_BY(mutex);
  RoundPolicy policy GUARDED_BY(mutex);
  // A worker drew no neighbourhood that could gain.
  bool full_round_next GUARDED_BY(mutex) = false;
  // A neighbourhood round's clasp failed.
  bool neighbourhood_failed GUARDED_BY(mutex) = false;
  // A neighbourhood round's clasp did not start.
  std::optional<std::string> start_failure GUARDED_BY(mutex);
};

class SearchRounds {
 public:
  using Clock = std::chrono::steady_clock;

  // Of the search in `context`, which must outlive this.
  explicit SearchRounds(const SearchContext& context);

  const SearchContext& context() const { return context_; }
  SharedBest& best() { return best_; }
  const SharedBest& best() const { return best_; }
  std::optional<Clock::time_point> deadline() const { return deadline_; }
  bool past_deadline(Clock::time_point now) const { return deadline_ && now >= *deadline_; }
  // The threads clasp has: the search's own, less the local searches that still run.
  int clasp_threads() const;
  // Stopped or out of time, the optimum known, or a round or a thread failed.
  bool search_ended() const REQUIRES(standing.mutex);
  // An exception ended a thread of the search (or its solving thread's part in it) with
  // `cause`: the search ends with that failure, the first one kept.
  void fail(const char* cause) noexcept EXCLUDES(standing.mutex);
  bool failed() EXCLUDES(standing.mutex);
  // The local search's waiting solution, if any, and its failure.
  void collect_local_search() EXCLUDES(standing.mutex);
  // The final response, once every round has ended.
  CpSolverResponse final_response() EXCLUDES(standing.mutex);
  CpSolverResponse final_response(const std::string& problem) EXCLUDES(standing.mutex);

  // The round's model offered as a solution (a neighbourhood's with the best solution it was
  // drawn from); false when its atoms are not the program's.
  bool take_model(SearchRound& round, std::span<const std::int32_t> true_atoms,
                  const SharedBest::Solution* drawn_from = nullptr,
                  SharedBest::Acceptance acceptance = SharedBest::Acceptance::kBetter);
  // Interrupts the round's clasp on a stop, when late or when the optimum is known (at once
  // while it still reads the program, which has no model to print), or, once `end` has come,
  // to start the next round; the time to be asked again.
  std::optional<Clock::time_point> tick_round(ClaspExchange& exchange, Clock::time_point now,
                                              SearchRound& round,
                                              std::optional<Clock::time_point> end)
      REQUIRES(standing.mutex);
  // The line of the round's clasp that says it has read the program, and the log.
  void note_line(SearchRound& round, std::string_view line) const;
  // clasp's command line for a round on `threads` threads; a bounded round looks only at
  // costs up to `below_best`.
  std::vector<std::string> round_arguments(const std::filesystem::path& clasp,
                                           const SearchRound& round, const std::string& hint,
                                           int threads, std::optional<Int128> below_best) const;
  // A solution as sign modifiers for the round.
  static std::string solution_hint(const SearchRound& round,
                                   const std::vector<std::int64_t>& solution);

  SearchStanding standing;

 private:
  const SearchContext& context_;
  std::optional<Clock::time_point> deadline_;
  SharedBest best_;
};

}  // namespace tessaryn::cp_sat::engine
