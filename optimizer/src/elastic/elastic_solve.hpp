#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "optimizer/src/elastic/run_progress_state.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_model.hpp"
#include "optimizer/src/solve/cancel_token.hpp"

namespace tessaryn::optimizer {

// A failure inside the solver machinery (the engine, a callback, a sink), as text.
struct OptimizerFailure {
  std::string message;
  friend bool operator==(const OptimizerFailure&, const OptimizerFailure&) = default;
};

inline constexpr std::size_t kRepairEventLimit = 60;
inline constexpr double kSnapshotInterval = 2.0;

// What a summary of a solution reads.
struct ReportContext {
  const std::vector<Relaxation>& relaxations;
  const OptimizerInput& input;
  const std::vector<std::vector<Literal>>& avoidance_lists;
  std::int32_t total_sessions = 0;
  // A model solved without its preferences: what they cost is added to every objective
  // reported, so that each is the same measure of a roster whichever solve found it. Null for
  // a model with them.
  const TimetableModel* unpriced_preferences = nullptr;
};

// The events of one solve: every solution's progress event, the proof test, and a summary
// (snapshot and up to 60 repairs) at most every two seconds. Solutions arrive on the solver's
// threads and ticks on the report thread; every event is stamped with the run's clock, read
// under the run state's lock that orders them, so their times never decrease.
class SolveReporter {
 public:
  // With `keep_every_rule`, the solve's answer is the best solution that kept every rule
  // whenever the last one bends a rule (see finish).
  SolveReporter(RunProgressState& state, ReportContext context,
                std::optional<std::int64_t> proof_threshold, bool keep_every_rule = false)
      : state_(state),
        context_(context),
        proof_threshold_(proof_threshold),
        keep_every_rule_(keep_every_rule) {}

  void on_solution(const cp_sat::CpSolverResponse& response) EXCLUDES(state_.mutex);
  // One pass of the report thread: the pending solution's summary when one is due.
  void tick() EXCLUDES(state_.mutex);
  // The proof test on the final response; the pending solution is dropped unreported. Returns
  // the solve's answer: the final response or, with `keep_every_rule` when it bends a rule, the
  // solution of least objective among those that kept every rule (FEASIBLE, with the final
  // response's bound, time and info), if there was one.
  cp_sat::CpSolverResponse finish(cp_sat::CpSolverResponse response) EXCLUDES(state_.mutex);

 private:
  void report_solution(const cp_sat::CpSolverResponse& response, double elapsed)
      REQUIRES(state_.mutex);

  // Set at construction and only read after; the state guards its own counters.
  RunProgressState& state_;
  const ReportContext context_;
  const std::optional<std::int64_t> proof_threshold_;
  const bool keep_every_rule_;
  std::optional<cp_sat::CpSolverResponse> pending_ GUARDED_BY(state_.mutex);
  // With keep_every_rule_: the best solution so far that broke no relaxation.
  std::optional<cp_sat::CpSolverResponse> every_rule_kept_ GUARDED_BY(state_.mutex);
};

// The response of a solve that ran, or the failure that kept it from running: the session's
// failure, or a model the solver refused (a fault of the model, never of the school).
std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solver_answer(
    std::expected<cp_sat::CpSolverResponse, cp_sat::SolveFailure> answer);

// The engine's failure that a response still names when it keeps the solution found before
// the failure; none for a sound solve.
std::optional<OptimizerFailure> kept_solution_failure(const cp_sat::CpSolverResponse& response);

// One reporting solve of the run.
// The model's builder is handed to the solve and is empty after it.
struct ElasticSolveRequest {
  TimetableModel& model;
  const OptimizerInput& input;
  const std::vector<std::vector<Literal>>& avoidance_lists;
  std::int32_t total_sessions = 0;
  // When the solve is to end (its phase's end); none: no limit.
  std::optional<cp_sat::RunInstant> deadline;
  CancelToken& token;
  RunProgressState& state;
  std::optional<std::int64_t> proof_threshold;
  // A model without its preferences: the progress events price them on each solution.
  bool price_preferences = false;
  // At most this many solver workers; none: the run's own number.
  std::optional<std::int32_t> max_workers = std::nullopt;
  // A solve that may trade a bent rule for its preferences: a roster it finds that keeps every
  // rule is its answer rather than a cheaper one that bends a rule again.
  bool keep_every_rule = false;
};

// Solves the request's model with progress reporting, registered with its token for the
// duration of the solve, until its deadline on the steady clock (none: no limit), which the
// session hands to the engine. With `price_preferences`, for a model built without its
// preferences, every progress event's objective adds what they cost. `max_workers` caps the
// solver's workers below what the parameters give.
std::expected<cp_sat::CpSolverResponse, OptimizerFailure> elastic_solve(
    const ElasticSolveRequest& request);

}  // namespace tessaryn::optimizer
