#include "optimizer/src/elastic/elastic_solve.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>
#include <utility>

#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"
#include "optimizer/src/model/preference_cost.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"

namespace tessaryn::optimizer {
namespace {

// How often the report thread sends a due summary.
constexpr std::chrono::duration<double> kTickInterval = std::chrono::milliseconds(500);

}  // namespace

void SolveReporter::on_solution(const cp_sat::CpSolverResponse& response) {
  std::lock_guard lock(mutex_);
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
  if (proof_threshold_) {
    apply_proof_test(state_, response.best_objective_bound(), *proof_threshold_, elapsed);
  }
  if (elapsed - state_.last_snapshot_time < kSnapshotInterval) {
    pending_ = response;
    return;
  }
  state_.last_snapshot_time = elapsed;
  pending_.reset();
  report_solution(response, elapsed);
}

void SolveReporter::tick() {
  std::lock_guard lock(mutex_);
  if (!pending_) return;
  const double elapsed = state_.clock();
  if (elapsed - state_.last_snapshot_time < kSnapshotInterval) return;
  state_.last_snapshot_time = elapsed;
  const cp_sat::CpSolverResponse pending = *std::exchange(pending_, std::nullopt);
  report_solution(pending, elapsed);
}

void SolveReporter::finish(const cp_sat::CpSolverResponse& response) {
  std::lock_guard lock(mutex_);
  if (proof_threshold_) {
    apply_proof_test(state_, response.best_objective_bound(), *proof_threshold_, state_.clock());
  }
  pending_.reset();
}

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

std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solver_answer(
    std::expected<cp_sat::CpSolverResponse, cp_sat::SolveFailure> answer) {
  if (!answer) return std::unexpected(OptimizerFailure{std::move(answer.error().cause)});
  if (answer->status() == cp_sat::MODEL_INVALID) {
    return std::unexpected(
        OptimizerFailure{"the solver refused the model: " + answer->solution_info()});
  }
  return std::move(*answer);
}

std::optional<OptimizerFailure> kept_solution_failure(const cp_sat::CpSolverResponse& response) {
  const std::string& info = response.solution_info();
  const std::size_t at = info.find(cp_sat::kInternalFailurePrefix);
  if (at == std::string::npos) return std::nullopt;
  return OptimizerFailure{info.substr(at + cp_sat::kInternalFailurePrefix.size())};
}

std::expected<cp_sat::CpSolverResponse, OptimizerFailure> elastic_solve(
    TimetableModel& model, const OptimizerInput& input,
    const std::vector<std::vector<Literal>>& avoidance_lists, std::int32_t total_sessions,
    std::optional<double> time_limit, CancelToken& token, RunProgressState& state,
    std::optional<std::int64_t> proof_threshold, std::optional<double> stop_at,
    bool price_preferences, std::optional<std::int32_t> max_workers) {
  cp_sat::CpSatSession session;
  const StopRegistration registration = token.register_stop(stop_handle_for(session));
  SolveReporter reporter(state,
                         ReportContext{model.relaxations, input, avoidance_lists, total_sessions,
                                       price_preferences ? &model : nullptr},
                         proof_threshold);

  std::mutex done_mutex;  // guards solve_done and ticker_failure
  std::condition_variable done_changed;
  bool solve_done = false;
  std::optional<OptimizerFailure> ticker_failure;
  std::thread ticker([&] {
    // A sink's failure on this thread becomes the solve's failure instead of ending the process.
    try {
      std::unique_lock lock(done_mutex);
      bool stopped_at_deadline = false;
      while (!solve_done) {
        std::chrono::duration<double> wait = kTickInterval;
        if (stop_at && !stopped_at_deadline) {
          wait = std::clamp(std::chrono::duration<double>(*stop_at - state.clock()),
                            std::chrono::duration<double>::zero(), wait);
        }
        done_changed.wait_for(lock, wait);
        if (solve_done) break;
        lock.unlock();
        if (stop_at && !stopped_at_deadline && state.clock() >= *stop_at) {
          session.stop();
          stopped_at_deadline = true;
        }
        reporter.tick();
        lock.lock();
      }
    } catch (const std::exception& error) {
      std::lock_guard lock(done_mutex);
      ticker_failure = OptimizerFailure{std::string("the report thread failed: ") + error.what()};
    } catch (...) {
      std::lock_guard lock(done_mutex);
      ticker_failure = OptimizerFailure{"the report thread failed"};
    }
  });

  cp_sat::SatParameters parameters = solver_parameters(time_limit);
  if (max_workers && parameters.num_workers() > *max_workers) {
    parameters.set_num_workers(*max_workers);
  }
  auto answer = session.solve_with_callback(
      model.builder.take_model(), parameters,
      [&](const cp_sat::CpSolverResponse& solution) { reporter.on_solution(solution); });
  {
    std::lock_guard lock(done_mutex);
    solve_done = true;
  }
  done_changed.notify_all();
  ticker.join();

  if (ticker_failure) return std::unexpected(std::move(*ticker_failure));
  auto response = solver_answer(std::move(answer));
  if (response) reporter.finish(*response);
  return response;
}

}  // namespace tessaryn::optimizer
