#pragma once

#include <optional>

namespace tessaryn::app {

// The longest a run may be granted, in seconds: any figure from the page becomes a finite
// duration. An exploration's rounds take their limits from the optimizer's time plan.
inline constexpr double kMaxBudgetSeconds = 24.0 * 3600.0;

// A run's budget: none stays none (no limit); a number is clamped to 0 ... kMaxBudgetSeconds.
// At or below 0 the run is stopped at once.
std::optional<double> run_budget_seconds(std::optional<double> max_seconds);

}  // namespace tessaryn::app
