/*
 * Turns a run's deadline into the seconds left for solving, with none meaning no limit.
 */
#include "application/src/optimizer/optimizer_run_request.hpp"

#include <algorithm>

namespace tessaryn::application {

std::optional<double> optimizer_time_limit(const std::optional<RunClock::time_point>& deadline,
                                           RunClock::time_point now) {
  if (!deadline) return std::nullopt;
  const std::chrono::duration<double> left = *deadline - now - kRunAnswerReserve;
  // Once only the reserve or less remains, the limit is 0.0, not negative.
  return std::max(left.count(), 0.0);
}

}  // namespace tessaryn::application
