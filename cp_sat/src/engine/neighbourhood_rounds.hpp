#pragma once

// The large-neighbourhood rounds between two full rounds of a search.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/neighbourhood.hpp"
#include "cp_sat/src/engine/search_rounds.hpp"

namespace tessaryn::cp_sat::engine {

struct AspifProgram;
class ClaspProcess;
class RowActivities;
struct SearchRound;
class WakeSignal;

// Every thread clasp has runs neighbourhood rounds of its own, one clasp thread each, each
// drawing its next neighbourhood from the best solution as it stands once its last round has
// ended.
class NeighbourhoodRounds {
 public:
  using Clock = std::chrono::steady_clock;

  // For the rounds of a search, which must outlive this.
  explicit NeighbourhoodRounds(SearchRounds& rounds);

  std::int32_t variable_count() const { return picker_.variable_count(); }
  // Runs rounds on as many threads as clasp has (more as the local searches give theirs back)
  // until a full round is due or the search ends; meanwhile the calling thread takes the local
  // search's solutions and passes a stop on.
  void run(const std::filesystem::path& clasp);

 private:
  class RoundListener;
  struct Workers;

  // Starts workers until there are as many as clasp has threads.
  void start_workers(const std::filesystem::path& clasp, Workers& workers);
  // Whether workers may still draw rounds in this phase.
  bool rounds_open();

  // One thread's rounds, one after the other.
  void run_worker(const std::filesystem::path& clasp, const WakeSignal& wake, std::uint64_t seed);
  // Whether the workers stop drawing rounds.
  bool over(Clock::time_point now) const REQUIRES(rounds_.standing.mutex);
  // The round of the neighbourhood drawn from `drawn_from`, which takes clasp's models as
  // `acceptance` says.
  void run_round(ClaspProcess& process, SearchRound& round, const SharedBest::Solution& drawn_from,
                 const std::string& hint, const WakeSignal& wake,
                 SharedBest::Acceptance acceptance);
  // A neighbourhood of the best solution, which `held` is at (objective `best_inner`), of
  // about `size` free variables that may hold a better solution, translated; none when three
  // draws found none.
  std::optional<AspifProgram> draw(const RowActivities& held, Int128 best_inner,
                                   std::int32_t size, std::mt19937_64& random) const;
  // The model with the variables outside `free` fixed to the solution `held` is at,
  // translated; none when the translation fails (the full rounds go on).
  std::optional<AspifProgram> program_around(const RowActivities& held,
                                             const std::vector<bool>& free) const;

  SearchRounds& rounds_;
  const SearchContext& context_;
  const NeighbourhoodPicker picker_;
  // Seeds the workers; drawn from only by the thread that runs the rounds.
  std::mt19937_64 random_;
};

}  // namespace tessaryn::cp_sat::engine
