#pragma once

// The settings of a search, from the solve's parameters, and the clasp command line of a round.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/time/run_instant.hpp"

namespace tessaryn::cp_sat::engine {

struct SearchSettings {
  std::optional<RunInstant> deadline;  // none: the search runs until it ends or is stopped
  bool log_search_progress = false;
  bool optimize_with_core = false;
  int threads = 1;
  // The local searches' and the neighbourhood draws' seeds derive from it.
  std::uint64_t seed = 1;
};

inline constexpr int kMaxClaspThreads = 64;
inline constexpr int kMaxDefaultThreads = 8;
// clasp keeps a copy of the program's constraints and learnt clauses per thread: a full round
// runs on at most this many atoms times threads, at least one thread.
inline constexpr std::size_t kFullRoundAtomThreads = std::size_t{1} << 18;

// The deadline that max_time_in_seconds sets for a solve asked for at `asked_at`: none without
// a limit, for one that is not a number of seconds >= 0 (which the validation refuses), and for
// one beyond 10^9 seconds.
std::optional<RunInstant> deadline_after(const SatParameters& parameters, RunInstant asked_at);
// num_workers <= 0 or unset: the threads available to the process, at most 8.
SearchSettings search_settings(const SatParameters& parameters, int available_threads,
                               std::optional<RunInstant> deadline = std::nullopt);
// The threads of a full round over a program of `atoms` atoms, of the `threads` clasp has.
int full_round_threads(int threads, std::size_t atoms);
// Round 0 is the first search; later rounds start again from the best solution found.
std::vector<std::string> clasp_arguments(const SearchSettings& settings, bool with_hint, int round);

}  // namespace tessaryn::cp_sat::engine
