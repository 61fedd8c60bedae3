/*
 * Runs one solve and turns the solver's callbacks into progress events and summaries.
 * elastic_solve registers the session for stopping, starts the report thread and then waits in the
 * solver, which calls on_solution, while tick sends summaries that came too soon after the last
 * one. The two share the pending solution and the snapshot time under the run state's mutex. Once
 * the report thread has finished, the reporter's finish chooses the response to return.
 */
#include "optimizer/src/elastic/elastic_solve.hpp"

#include <utility>

#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"
#include "optimizer/src/elastic/report_thread.hpp"
#include "optimizer/src/model/preference_cost.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"

namespace tessaryn::optimizer {

void SolveReporter::on_solution(const cp_sat::CpSolverResponse& response) {
  concurrency::MutexLock lock(state_.mutex);
  ++state_.solution_count;
  const double elapsed = state_.clock();
  if (state_.progress_sink) {
    double objective = response.objective_value();
    if (context_.unpriced_preferences) {
      objective += static_cast<double>(preference_cost(
          context_.input, *context_.unpriced_preferences, solution_values(response)));
    }
    state_.progress_sink(SolutionProgressEvent{state_.solution_count, objective,
                                               response.best_objective_bound(), elapsed,
                                               state_.ideal_objective, state_.worst_objective});
  }
  // Stands before the interval check below, so the bound is tested on each solution and not just
  // on those that get a summary.
  if (proof_threshold_) {
    apply_proof_test(state_, response.best_objective_bound(), *proof_threshold_, elapsed);
  }
  // The objective is compared first, so the relaxations are examined only for a solution that
  // could replace the kept one. On a tie the earlier solution stays.
  if (keep_every_rule_ &&
      (!every_rule_kept_ || response.objective_value() < every_rule_kept_->objective_value()) &&
      keeps_every_rule(context_.relaxations, solution_values(response))) {
    every_rule_kept_ = response;
  }
  // With the last summary at 10.0, a solution at 11.2 waits in pending_, replacing any older one
  // there, and can be sent from 12.0 on.
  if (elapsed - state_.last_snapshot_time < kSnapshotInterval) {
    pending_ = response;
    return;
  }
  state_.last_snapshot_time = elapsed;
  // What was waiting is older than this solution and must not be reported after it.
  pending_.reset();
  report_solution(response, elapsed);
}

void SolveReporter::tick() {
  concurrency::MutexLock lock(state_.mutex);
  if (!pending_) return;
  const double elapsed = state_.clock();
  if (elapsed - state_.last_snapshot_time < kSnapshotInterval) return;
  state_.last_snapshot_time = elapsed;
  // The exchange empties pending_; a plain move would leave the optional engaged, and the next due
  // tick would report it again.
  const cp_sat::CpSolverResponse pending = *std::exchange(pending_, std::nullopt);
  report_solution(pending, elapsed);
}

cp_sat::CpSolverResponse SolveReporter::finish(cp_sat::CpSolverResponse response) {
  concurrency::MutexLock lock(state_.mutex);
  if (proof_threshold_) {
    apply_proof_test(state_, response.best_objective_bound(), *proof_threshold_, state_.clock());
  }
  pending_.reset();
  // The kept solution is also used when the final response has no solution at all.
  if (!every_rule_kept_ || (response.solution_size() > 0 &&
                            keeps_every_rule(context_.relaxations, solution_values(response)))) {
    return response;
  }
  cp_sat::CpSolverResponse kept = *std::exchange(every_rule_kept_, std::nullopt);
  // The final status may not hold for this solution: if 40 was proven optimal with a bent rule, a
  // kept roster at 55 is merely feasible. The bound belongs to the model and still applies.
  kept.set_status(cp_sat::FEASIBLE);
  kept.set_best_objective_bound(response.best_objective_bound());
  kept.set_wall_time(response.wall_time());
  kept.set_solution_info(response.solution_info());
  return kept;
}

// Sends the snapshot first, then the repairs, all with the same time; of 75 repairs the first 60
// go out. The sink runs under the state's lock, so a slow one holds up the solver's callbacks.
void SolveReporter::report_solution(const cp_sat::CpSolverResponse& response, double elapsed) {
  if (!state_.activity_sink) return;
  state_.activity_sink(elastic_snapshot(context_.relaxations, context_.avoidance_lists,
                                        context_.total_sessions, solution_values(response),
                                        elapsed));
  const std::vector<roster::RosterRepair> repairs =
      repairs_from_relaxations(context_.input, context_.relaxations, response);
  for (std::size_t i = 0; i < repairs.size() && i < kRepairEventLimit; ++i) {
    state_.activity_sink(RepairSuggested{repairs[i], elapsed});
  }
}

// Only a failed session or an invalid model becomes a failure. Other statuses, infeasible
// included, pass through for the caller to judge.
std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solver_answer(
    std::expected<cp_sat::CpSolverResponse, cp_sat::SolveFailure> answer) {
  if (!answer) return std::unexpected(OptimizerFailure{std::move(answer.error().cause)});
  if (answer->status() == cp_sat::MODEL_INVALID) {
    return std::unexpected(
        OptimizerFailure{"the solver refused the model: " + answer->solution_info()});
  }
  return std::move(*answer);
}

// The prefix may stand anywhere in the info; the message is what follows it, without the prefix.
std::optional<OptimizerFailure> kept_solution_failure(const cp_sat::CpSolverResponse& response) {
  const std::string& info = response.solution_info();
  const std::size_t at = info.find(cp_sat::kInternalFailurePrefix);
  if (at == std::string::npos) return std::nullopt;
  return OptimizerFailure{info.substr(at + cp_sat::kInternalFailurePrefix.size())};
}

std::expected<cp_sat::CpSolverResponse, OptimizerFailure> elastic_solve(
    const ElasticSolveRequest& request) {
  TimetableModel& model = request.model;
  cp_sat::CpSatSession session;
  // Declared after the session so that it is destroyed first: the stop handle is unregistered
  // while the session still exists.
  const StopRegistration registration = request.token.register_stop(stop_handle_for(session));
  SolveReporter reporter(
      request.state,
      ReportContext{model.relaxations, request.input, request.avoidance_lists,
                    request.total_sessions, request.price_preferences ? &model : nullptr},
      request.proof_threshold, request.keep_every_rule);

  auto report_thread = ReportThread::start(reporter);
  // Returns before take_model, so the request's builder is still full if the thread cannot start.
  if (!report_thread) return std::unexpected(std::move(report_thread.error()));

  cp_sat::SatParameters parameters = solver_parameters(std::nullopt);
  // Can only lower the number: with 8 workers given, a limit of 4 yields 4 and a limit of 16
  // leaves 8.
  if (request.max_workers && parameters.num_workers() > *request.max_workers) {
    parameters.set_num_workers(*request.max_workers);
  }
  auto answer = session.solve_with_callback(
      model.builder.take_model(), parameters,
      [&](const cp_sat::CpSolverResponse& solution) { reporter.on_solution(solution); },
      request.deadline);
  // Comes before the answer is looked at, so the thread is finished on failed solves too, and its
  // own failure takes precedence over the solver's.
  if (std::optional<OptimizerFailure> failure = (*report_thread)->finish()) {
    return std::unexpected(std::move(*failure));
  }
  auto response = solver_answer(std::move(answer));
  if (response) *response = reporter.finish(std::move(*response));
  return response;
}

}  // namespace tessaryn::optimizer
