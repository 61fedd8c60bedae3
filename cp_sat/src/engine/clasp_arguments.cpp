/*
 * Turns a solve's parameters into the settings of a search, and those settings into the command
 * line of one clasp round. The deadline is an instant fixed when the solve was asked for, so each
 * round's time limit is worked out afresh from the clock and shrinks as the solve goes on.
 */
#include <algorithm>
#include <cmath>

#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

namespace {

// What clasp's own time limit may say, in seconds.
constexpr double kLongestTimeLimit = 1e9;

}  // namespace

std::optional<RunInstant> deadline_after(const SatParameters& parameters, RunInstant asked_at) {
  const double limit = parameters.max_time_in_seconds();
  // The comparisons are negated so that NaN, which fails both, also gives no deadline. The upper
  // bound keeps the cast below within the clock's range.
  if (!parameters.has_max_time_in_seconds() || !(limit >= 0) || !(limit <= kLongestTimeLimit)) {
    return std::nullopt;
  }
  return asked_at +
         std::chrono::duration_cast<RunInstant::duration>(std::chrono::duration<double>(limit));
}

SearchSettings search_settings(const SatParameters& parameters, int available,
                               std::optional<RunInstant> deadline) {
  SearchSettings settings;
  settings.deadline = deadline;
  settings.log_search_progress = parameters.log_search_progress();
  settings.optimize_with_core = parameters.optimize_with_core();
  settings.seed = static_cast<std::uint32_t>(parameters.random_seed());
  int threads = parameters.num_workers();
  if (threads <= 0) threads = std::min(available, kMaxDefaultThreads);
  // A request for 100 threads becomes 64, and an `available` of 0 still gives 1.
  settings.threads = std::clamp(threads, 1, kMaxClaspThreads);
  return settings;
}

int full_round_threads(int threads, std::size_t atoms) {
  // With 100000 atoms, 262144 / 100000 allows 2 threads; above 262144 atoms the quotient is 0 and
  // the clamp lifts it to 1.
  const std::size_t fitting = kFullRoundAtomThreads / std::max<std::size_t>(atoms, 1);
  return static_cast<int>(
      std::clamp<std::size_t>(fitting, 1, static_cast<std::size_t>(std::max(threads, 1))));
}

std::vector<std::string> clasp_arguments(const SearchSettings& settings, bool with_hint,
                                         int round) {
  // Every model is printed as it is found; the program comes on standard input.
  std::vector<std::string> arguments = {"clasp", "--quiet=0"};
  if (settings.threads > 1)
    arguments.push_back("--parallel-mode=" + std::to_string(settings.threads));
  if (settings.optimize_with_core) arguments.push_back("--opt-strategy=usc");
  if (with_hint) arguments.push_back("--heuristic=Domain");
  // Round 0 keeps clasp's default seed; a later round's own number makes it search differently.
  if (round > 0) arguments.push_back("--seed=" + std::to_string(round));
  if (settings.log_search_progress) arguments.push_back("--stats");
  if (settings.deadline) {
    // Our own deadline ends the search; this only ends a child that outlives us.
    const double left =
        std::chrono::duration<double>(*settings.deadline - std::chrono::steady_clock::now())
            .count();
    // With 2.3 seconds left this gives 3 + 5 = 8. A deadline already past gives 5, not 0, which
    // clasp would take as no limit.
    const double backstop = std::ceil(std::max(left, 0.0)) + 5;
    arguments.push_back("--time-limit=" + std::to_string(static_cast<long long>(
                                              std::min(backstop, kLongestTimeLimit))));
  }
  return arguments;
}

}  // namespace tessaryn::cp_sat::engine
