#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "application/src/service/service_error.hpp"
#include "domain/src/values/entity_id.hpp"
#include "optimizer/src/elastic/optimizer_events.hpp"
#include "optimizer/src/run/optimizer_run_error.hpp"
#include "optimizer/src/run/time_plan.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::application {

// One optimizer run of a stored school, as its command asks for it.
struct OptimizerRunRequest {
  domain::EntityId school = {};
  // When the answer is due: the command's start plus its budget. None: no budget.
  std::optional<optimizer::RunInstant> deadline = {};
  std::shared_ptr<optimizer::CancelToken> token = {};
  // Called from the optimizer's threads, one call at a time.
  optimizer::ProgressSink progress = {};
  optimizer::ActivitySink activity = {};
};

// What a run answers: its roster, and the engine's failure when the engine failed during the
// run and the roster is what it had found by then.
struct OptimizerRunResult {
  roster::RosterSolution roster;
  // The first failure the run's activity reported ("internal solver failure: ...").
  std::optional<std::string> solver_failure;
};

// Why a run answered no roster: the school could not be read or the result not stored, or the
// optimizer could not set up or solve its model.
struct OptimizerRunFailure : std::variant<ServiceError, optimizer::OptimizerRunError> {
  using variant::variant;

  const ServiceError* service_error() const { return std::get_if<ServiceError>(this); }
  // The solver machinery failed (not the school's data, nor the stores).
  bool engine_failure() const {
    const auto* run = std::get_if<optimizer::OptimizerRunError>(this);
    return run != nullptr && run->setup_error() == nullptr;
  }
  // The optimizer's own text ("... has no teacher assigned", "internal solver failure: ...").
  std::string optimizer_message() const {
    return std::get<optimizer::OptimizerRunError>(*this).message();
  }
};

// The time of a run's budget kept back for storing its result and answering, measured on the
// stores' durable writes; the optimizer gets the rest of what loading left.
inline constexpr optimizer::RunInstant::duration kRunAnswerReserve = std::chrono::milliseconds(150);

// The optimizer's deadline: the answer's less its reserve. None without a deadline.
std::optional<optimizer::RunInstant> optimizer_deadline(
    const std::optional<optimizer::RunInstant>& answer_deadline);

}  // namespace tessaryn::application
