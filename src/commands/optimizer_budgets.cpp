/*
 * Brings a requested run time into range: 100000 seconds becomes 86400, -5 becomes 0, and no
 * figure stays no figure.
 */
#include "src/commands/optimizer_budgets.hpp"

#include <algorithm>
#include <cmath>

namespace tessaryn::app {

std::optional<double> run_budget_seconds(std::optional<double> max_seconds) {
  if (!max_seconds) return std::nullopt;
  // NaN is caught before the clamp, whose comparisons are all false for it and would let it
  // through.
  if (std::isnan(*max_seconds)) return 0.0;
  return std::clamp(*max_seconds, 0.0, kMaxBudgetSeconds);
}

}  // namespace tessaryn::app
