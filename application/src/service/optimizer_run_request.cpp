/*
 * Takes kRunAnswerReserve off the answer's deadline: one due at 10 s stops the optimizer at 9.85
 * s.
 */
#include "application/src/service/optimizer_run_request.hpp"

namespace tessaryn::application {

std::optional<optimizer::RunInstant> optimizer_deadline(
    const std::optional<optimizer::RunInstant>& answer_deadline) {
  if (!answer_deadline) return std::nullopt;
  return *answer_deadline - kRunAnswerReserve;
}

}  // namespace tessaryn::application
