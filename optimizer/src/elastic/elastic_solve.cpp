#include "optimizer/src/elastic/elastic_solve.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>

#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"

namespace tessaryn::optimizer {
namespace {

std::string failure_text(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

void SolveReporter::on_solution(const cp_sat::CpSolverResponse& response) {
  std::lock_guard lock(run_state_mutex_);
  ++state_.solution_count;
  const double elapsed = state_.time_offset + response.wall_time();
  if (state_.progress_sink) {
    state_.progress_sink(SolutionProgressEvent{state_.solution_count, response.objective_value(),
                                               response.best_objective_bound(), elapsed,
                                               state_.ideal_objective, state_.worst_objective});
  }
  if (proof_threshold_) {
    apply_proof_test(state_, response.best_objective_bound(), *proof_threshold_, elapsed);
  }
  const double solve_time = response.wall_time();
  if (solve_time - state_.last_snapshot_time < kSnapshotInterval) {
    std::lock_guard pending_lock(pending_mutex_);
    pending_ = response;
    return;
  }
  state_.last_snapshot_time = solve_time;
  {
    std::lock_guard pending_lock(pending_mutex_);
    pending_.reset();
  }
  report_solution(response, elapsed);
}

void SolveReporter::tick(double seconds) {
  std::lock_guard lock(run_state_mutex_);
  if (seconds - state_.last_snapshot_time < kSnapshotInterval) return;
  std::optional<cp_sat::CpSolverResponse> pending;
  {
    std::lock_guard pending_lock(pending_mutex_);
    pending.swap(pending_);
  }
  if (!pending) return;
  state_.last_snapshot_time = seconds;
  report_solution(*pending, seconds + state_.time_offset);
}

void SolveReporter::finish(const cp_sat::CpSolverResponse& response) {
  std::lock_guard lock(run_state_mutex_);
  if (proof_threshold_) {
    apply_proof_test(state_, response.best_objective_bound(), *proof_threshold_,
                     state_.time_offset + response.wall_time());
  }
  std::lock_guard pending_lock(pending_mutex_);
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

std::expected<cp_sat::CpSolverResponse, OptimizerFailure> elastic_solve(
    const TimetableModel& model, const OptimizerInput& input,
    const std::vector<std::vector<Literal>>& avoidance_lists, std::int32_t total_sessions,
    std::optional<double> time_limit, CancelToken& token, RunProgressState& state,
    std::optional<std::int64_t> proof_threshold) {
  cp_sat::CpSatSession session;
  const StopRegistration registration = token.register_stop(stop_handle_for(session));
  SolveReporter reporter(state,
                         ReportContext{model.relaxations, input, avoidance_lists, total_sessions},
                         proof_threshold);

  std::mutex done_mutex;
  std::condition_variable done_changed;
  bool solve_done = false;
  std::exception_ptr ticker_failure;
  const auto solve_start = std::chrono::steady_clock::now();
  std::thread ticker([&] {
    try {
      std::unique_lock lock(done_mutex);
      while (!solve_done) {
        done_changed.wait_for(lock, std::chrono::milliseconds(500));
        lock.unlock();
        reporter.tick(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - solve_start).count());
        lock.lock();
      }
    } catch (...) {
      ticker_failure = std::current_exception();
    }
  });

  std::exception_ptr solve_failure;
  cp_sat::CpSolverResponse response;
  try {
    response = session.solve_with_callback(
        model.builder.model(), solver_parameters(time_limit),
        [&](const cp_sat::CpSolverResponse& solution) { reporter.on_solution(solution); });
  } catch (...) {
    solve_failure = std::current_exception();
  }
  {
    std::lock_guard lock(done_mutex);
    solve_done = true;
  }
  done_changed.notify_all();
  ticker.join();

  if (solve_failure) return std::unexpected(OptimizerFailure{failure_text(solve_failure)});
  if (ticker_failure) return std::unexpected(OptimizerFailure{failure_text(ticker_failure)});
  try {
    reporter.finish(response);
  } catch (...) {
    return std::unexpected(OptimizerFailure{failure_text(std::current_exception())});
  }
  return response;
}

}  // namespace tessaryn::optimizer
