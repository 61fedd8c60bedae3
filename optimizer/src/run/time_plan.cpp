/*
 * Converts the rows of the time plan into deadlines on the steady clock. phase_may_start is the
 * early test, made before a model is built; phase_window then sets the actual limit from the time
 * left at its own `now`. Without a budget neither of them holds a phase back.
 */
#include "optimizer/src/run/time_plan.hpp"

#include <algorithm>
#include <cmath>

namespace tessaryn::optimizer {

RunInstant after(RunInstant from, double seconds) {
  // Truncated, so that a deadline read from a limit never comes later than the limit.
  return from + std::chrono::duration_cast<RunInstant::duration>(Seconds(seconds));
}

std::optional<RunInstant> deadline_in(std::optional<double> seconds) {
  if (!seconds) return std::nullopt;
  return after(std::chrono::steady_clock::now(), *seconds);
}

bool phase_may_start(const PhaseRow& row, const std::optional<RunBudget>& budget, RunInstant now) {
  if (!budget || row.main) return true;
  const double left = Seconds(budget->deadline - now).count();
  return left > row.least_time_left && left - kEndOfRunReserve >= row.shortest;
}

PhaseWindow phase_window(const PhaseRow& row, const std::optional<RunBudget>& budget,
                         RunInstant now, double spent) {
  if (!budget) {
    return {.runs = true,
            .deadline =
                row.without_budget ? std::optional(after(now, *row.without_budget)) : std::nullopt};
  }
  const double left = Seconds(budget->deadline - now).count();
  // `spent` comes off after the floor is applied: with a 60 s budget the ElasticMain row gives
  // max(48, 5) = 48 s, and 36 s already spent leave 12 s.
  const double planned =
      std::max(row.of_budget * budget->seconds + row.of_left * left, row.at_least) - spent;
  const double limit =
      std::min({planned, row.at_most, row.most_of_left * left, left - kEndOfRunReserve});
  if (row.main) {
    // Past the run's deadline it is the deadline itself: the solve ends at once.
    const double main_limit = std::max(limit, std::min(left, kShortestUsefulSolve));
    return {.runs = true, .deadline = std::min(after(now, main_limit), budget->deadline)};
  }
  // The test against 0 is needed for a row whose `shortest` is 0, such as the warm-up.
  if (limit <= 0.0 || limit < row.shortest) return {};
  return {.runs = true, .deadline = after(now, limit)};
}

double exploration_round_seconds(const ExplorationRoundRow& row, double budget_seconds) {
  const double share = budget_seconds / row.rounds_sharing_budget;
  // std::min would pass NaN through, so it is caught here. With the shown plan a budget of 60 s
  // gives rounds of 20 s, and 15 s gives 5, raised to 10.
  if (std::isnan(share) || share <= row.at_least) return row.at_least;
  return std::min(share, row.at_most);
}

}  // namespace tessaryn::optimizer
