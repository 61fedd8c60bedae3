#pragma once

#include <optional>

namespace tessaryn::app {

// The longest a run or an exploration round may be granted, in seconds: any figure from the
// page becomes a finite duration.
inline constexpr double kMaxBudgetSeconds = 24.0 * 3600.0;

// A run's budget: none stays none (no limit); a number is clamped to 0 ... kMaxBudgetSeconds.
// At or below 0 the run is stopped at once.
std::optional<double> run_budget_seconds(std::optional<double> max_seconds);

// The budget of each of the exploration's three rounds: a third of the total, at least 10 s
// (also for 0 and negative totals) and at most kMaxBudgetSeconds.
double exploration_round_seconds(double max_seconds);

}  // namespace tessaryn::app
