#pragma once

// The settings of a search, from the solve's parameters, and the clasp command line of a round.

#include <optional>
#include <string>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

struct SearchSettings {
  std::optional<double> time_limit;  // seconds
  bool log_search_progress = false;
  bool optimize_with_core = false;
  int threads = 1;
};

inline constexpr int kMaxClaspThreads = 64;
inline constexpr int kMaxDefaultThreads = 8;

// num_workers <= 0 or unset: the threads available to the process, at most 8.
SearchSettings search_settings(const SatParameters& parameters, int available_threads);
// Round 0 is the first search; later rounds start again from the best solution found.
std::vector<std::string> clasp_arguments(const SearchSettings& settings, bool with_hint, int round);

}  // namespace tessaryn::cp_sat::engine
