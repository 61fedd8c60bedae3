#include "src/commands/optimizer_budgets.hpp"

#include <algorithm>
#include <cmath>

namespace tessaryn::app {

std::optional<double> run_budget_seconds(std::optional<double> max_seconds) {
  if (!max_seconds) return std::nullopt;
  if (std::isnan(*max_seconds)) return 0.0;
  return std::clamp(*max_seconds, 0.0, kMaxBudgetSeconds);
}

double exploration_round_seconds(double max_seconds) {
  constexpr double kMinRoundSeconds = 10.0;
  const double third = max_seconds / 3.0;
  if (std::isnan(third) || third <= kMinRoundSeconds) return kMinRoundSeconds;
  return std::min(third, kMaxBudgetSeconds);
}

}  // namespace tessaryn::app
