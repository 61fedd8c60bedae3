#include "application/src/service/optimizer_run_request.hpp"

namespace tessaryn::application {

std::optional<RunClock::time_point> optimizer_deadline(
    const std::optional<RunClock::time_point>& answer_deadline) {
  if (!answer_deadline) return std::nullopt;
  return *answer_deadline - kRunAnswerReserve;
}

}  // namespace tessaryn::application
