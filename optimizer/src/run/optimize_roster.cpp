#include "optimizer/src/run/optimize_roster.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"
#include "optimizer/src/input/rostering_slot_conversion.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/model/preference_cost.hpp"
#include "optimizer/src/model/saturating.hpp"
#include "optimizer/src/model/strict_rules.hpp"
#include "optimizer/src/run/objective_range.hpp"
#include "optimizer/src/run/read_roster_solution.hpp"
#include "optimizer/src/run/seed_hints.hpp"
#include "optimizer/src/run/warm_up_model.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::CpSolverResponse;
using roster::RosterSolution;

constexpr double kNoBudgetWarmUp = 12.0;
// Without a budget, the search for a roster keeping every rule still gives way to the elastic
// model after this long.
constexpr double kNoBudgetStrict = 30.0;
// Kept back from a budget for reading the last answer and ending the run.
constexpr double kEndOfRunReserve = 0.25;
// A solve shorter than this cannot improve a roster: its phase is skipped.
constexpr double kShortestUsefulSolve = 0.3;
// The warm-up only feeds the proof test; it leaves most of a small budget to the main solve.
constexpr double kWarmUpShareOfRemaining = 0.3;
// The share of the main solve's time that the search for a roster keeping every rule may take
// before the elastic model (which can bend rules and name the repairs) gets the rest. Most of
// it: on a tight school the elastic model started afresh ends far from a roster that keeps
// every rule (15-30 lessons missing on fgps after 9 s), while the preference solve after it
// still lowers the penalty.
constexpr double kStrictShareOfMain = 0.75;
// The search for a roster keeping every rule looks for one solution of a tight puzzle: one
// local search and a clasp of one thread find it soonest (a clasp of several threads, in one
// process, took 2-5 times longer on the tightest real schools, and more local searches found
// no more).
constexpr std::int32_t kStrictSearchWorkers = 2;

bool has_solution(const CpSolverResponse& response) {
  return response.status() == cp_sat::OPTIMAL || response.status() == cp_sat::FEASIBLE;
}

std::vector<InputPin> elective_pins(const RosterSolution& roster) {
  std::vector<InputPin> pins;
  for (const roster::RosteredElectiveSession& session : roster.elective_sessions) {
    InputPin pin{InputPin::ElectiveBlockSlot{input_slot(session.slot), session.block_id}};
    if (std::ranges::find(pins, pin) == pins.end()) pins.push_back(std::move(pin));
  }
  return pins;
}

// The best result of the run so far and the counters sent with it at the end.
struct BestResult {
  RosterSolution roster;
  std::vector<roster::RosterRepair> repairs;
  // The penalty of a penalty solve; a preference result is never compared again.
  std::int64_t penalty = 0;
  ElasticSnapshot snapshot;
  bool preferences_worked = false;
};

// What one phase of the time plan solves and how long it may take.
struct PhasePlan {
  std::vector<InputPin> pins = {};
  // Set for the preference phase: its penalty stays at or below the best one found.
  std::optional<std::int64_t> penalty_cap = std::nullopt;
  // The main phase: its proof test, and it runs however little time is left.
  bool main = false;
  // The warm-up bound solve comes first and feeds the proof test.
  bool warm_up = false;
  // Every rule held: only a roster that keeps them all.
  bool strict = false;
  // The planned limit, from the budget's time left once the model is built.
  double (*planned)(double budget, double remaining) = nullptr;
  // Seconds of the planned limit that an earlier solve took.
  double spent = 0.0;
};

// What a phase ended with: its result, or the solver's status when the solve found none.
struct PhaseOutcome {
  std::optional<BestResult> found;
  cp_sat::CpSolverStatus status = cp_sat::UNKNOWN;
  // The seconds from the start of its solve to the answer; 0 without a solve.
  double solve_seconds = 0.0;
};

class RunDriver {
 public:
  RunDriver(RunEngine& engine, const OptimizerInput& input, std::optional<double> budget,
            CancelToken& token, const ProgressSink& progress_sink,
            const ActivitySink& activity_sink)
      : engine_(engine),
        input_(input),
        budget_(budget),
        token_(token),
        sessions_(total_sessions(input)),
        range_(objective_range(input)) {
    state_.progress_sink = progress_sink;
    state_.activity_sink = activity_sink;
    state_.clock = [&engine] { return engine.elapsed(); };
    state_.ideal_objective = range_.ideal_objective;
    state_.worst_objective = range_.worst_objective;
  }

  bool stopped() const { return token_.is_cancelled(); }
  double elapsed() const { return engine_.elapsed(); }
  // Seconds of the budget left; infinite without one.
  double remaining() const {
    return budget_ ? *budget_ - engine_.elapsed() : std::numeric_limits<double>::infinity();
  }

  std::expected<PhaseOutcome, OptimizerRunError> run_phase(const PhasePlan& plan,
                                                           const RosterSolution* hints);
  // A run that found nothing: its status, or the engine's first failure when it had one.
  std::expected<RosterSolution, OptimizerRunError> no_roster(cp_sat::CpSolverStatus status) const;
  RosterSolution result(BestResult best);

 private:
  void warm_up(std::int64_t max_rule_penalty);
  // A solve the engine failed in: said at once, and the run goes on without what it lost.
  void engine_failed(OptimizerFailure failure);
  // The phase's limit now, none without a budget; too short to be useful: 0.
  std::optional<double> solve_limit(const PhasePlan& plan, const TimetableModel& model) const;
  void send(const OptimizerActivityEvent& event) { state_.send(event); }

  // Learns from a solve how far the solver ran past the limit it was given.
  void learn_overshoot(double limit, const CpSolverResponse& response) {
    solver_overshoot_ = std::max(solver_overshoot_, response.wall_time() - limit);
  }

  RunEngine& engine_;
  const OptimizerInput& input_;
  std::optional<double> budget_;
  CancelToken& token_;
  std::int32_t sessions_;
  ObjectiveRange range_;
  RunProgressState state_;
  // Seconds per constraint that a solve took beyond the solver's own clock (encoding the
  // model and translating it), the most seen in this run; a later solve's limit leaves them.
  double seconds_outside_solver_per_constraint_ = 0.0;
  // Seconds a solve's own clock ran past its limit, the most seen in this run; a later
  // solve's limit leaves them too.
  double solver_overshoot_ = 0.0;
  std::optional<OptimizerFailure> first_failure_;
};

void RunDriver::engine_failed(OptimizerFailure failure) {
  send(SolverFailed{engine_.elapsed(), OptimizerRunError(failure).message()});
  if (!first_failure_) first_failure_ = std::move(failure);
}

void RunDriver::warm_up(std::int64_t max_rule_penalty) {
  if (stopped()) return;
  const DaySlotList days = day_slot_lists(class_slots_by_day(input_));
  if (days.empty()) return;
  double limit = kNoBudgetWarmUp;
  if (budget_) {
    limit = std::min(std::min(std::max(0.15 * *budget_, 2.0), 12.0),
                     kWarmUpShareOfRemaining * remaining());
  }
  if (limit <= 0) return;
  auto bound = engine_.solve_warm_up(warm_up_bound_model(input_, days), limit, token_);
  if (!bound) return engine_failed(std::move(bound.error()));
  learn_overshoot(limit, *bound);
  if (auto failure = kept_solution_failure(*bound)) engine_failed(std::move(*failure));
  if (has_solution(*bound)) {
    state_.prove(bound->best_objective_bound(), max_rule_penalty, engine_.elapsed());
  }
}

std::optional<double> RunDriver::solve_limit(const PhasePlan& plan,
                                             const TimetableModel& model) const {
  if (!budget_) return plan.strict ? std::optional(kNoBudgetStrict) : std::nullopt;
  const double left =
      remaining() - solver_overshoot_ -
      seconds_outside_solver_per_constraint_ * model.builder.model().constraints_size();
  const double limit = std::min(plan.planned(*budget_, left) - plan.spent, left - kEndOfRunReserve);
  if (plan.main) return std::max(limit, kShortestUsefulSolve);
  return limit < kShortestUsefulSolve ? 0.0 : limit;
}

std::expected<PhaseOutcome, OptimizerRunError> RunDriver::run_phase(const PhasePlan& plan,
                                                                    const RosterSolution* hints) {
  const bool with_preferences = plan.penalty_cap.has_value();
  auto built = build_model_unless_stopped(input_, with_preferences, plan.pins,
                                          [this] { return stopped(); });
  if (!built) return std::unexpected(built.error());
  if (!*built) return PhaseOutcome{};
  TimetableModel& model = **built;
  std::optional<std::int64_t> proof_threshold;
  if (plan.main && !plan.strict) proof_threshold = model.max_rule_penalty;
  // Lessons beyond the slots their teacher or class group may use prove that a rule must bend
  // and say whose: the search then holds every other rule.
  const Overloads overloaded = plan.strict ? overloads(model, input_) : Overloads{};
  if (!overloaded.empty()) {
    const double bound =
        overloaded.lessons_must_drop() ? static_cast<double>(model.max_rule_penalty) + 1.0 : 1.0;
    state_.prove(bound, model.max_rule_penalty, engine_.elapsed());
  } else if (plan.warm_up) {
    warm_up(model.max_rule_penalty);
  }
  // A roster that keeps every rule is searched for only while none is proven impossible, or,
  // after an overload, one that keeps every rule but the overloaded one's.
  if (plan.strict &&
      ((state_.proof_sent() && overloaded.empty()) || !hold_every_rule(model, input_, overloaded))) {
    return PhaseOutcome{};
  }
  if (hints) seed_hints_from_roster(model.builder, model.vars, *hints);
  const std::vector<std::vector<Literal>> avoidance_lists =
      avoidance_literal_lists(input_, model.vars);
  cp_sat::LinearExpr objective = model.penalty_objective;
  if (plan.penalty_cap) {
    model.builder.add_linear_constraint(model.penalty_objective,
                                        cp_sat::ModelBuilder::kNoLowerBound, *plan.penalty_cap);
    objective.add_expr(model.preference_objective);
  }
  model.builder.minimize(std::move(objective));
  // A solve stopped before it starts finds nothing; skip encoding the model for it.
  if (stopped()) return PhaseOutcome{};
  const std::optional<double> limit = solve_limit(plan, model);
  if (limit == 0.0) return PhaseOutcome{};

  state_.begin_solve();
  const int constraints = model.builder.model().constraints_size();
  const double solve_start = engine_.elapsed();
  // Whatever the solver overruns, the run ends in its budget: the solve is stopped in time for
  // the end of the run, or once it has had its limit when the budget is already spent.
  std::optional<double> stop_at;
  if (budget_ && limit) {
    stop_at = std::max(*budget_ - kEndOfRunReserve,
                       solve_start + *limit + seconds_outside_solver_per_constraint_ * constraints);
  }
  auto response = engine_.solve_elastic(
      {model, input_, avoidance_lists, sessions_, limit, token_, state_, proof_threshold, stop_at,
       !with_preferences, plan.strict ? std::optional(kStrictSearchWorkers) : std::nullopt});
  if (!response) {
    engine_failed(std::move(response.error()));
    return PhaseOutcome{std::nullopt, cp_sat::UNKNOWN, engine_.elapsed() - solve_start};
  }
  if (auto failure = kept_solution_failure(*response)) engine_failed(std::move(*failure));
  if (limit) learn_overshoot(*limit, *response);
  const double outside = engine_.elapsed() - solve_start - response->wall_time();
  if (outside > 0 && constraints > 0) {
    seconds_outside_solver_per_constraint_ =
        std::max(seconds_outside_solver_per_constraint_, outside / constraints);
  }
  const double solve_seconds = engine_.elapsed() - solve_start;
  if (!has_solution(*response)) {
    // No roster keeps every rule: some rule must bend.
    if (plan.strict && response->status() == cp_sat::INFEASIBLE) {
      state_.prove(1.0, model.max_rule_penalty, engine_.elapsed());
    }
    return PhaseOutcome{std::nullopt, response->status(), solve_seconds};
  }
  RosterSolution roster =
      read_roster_solution(*response, model.vars, range_.ideal_objective, range_.worst_objective);
  // A roster is always priced with its preferences, whichever objective found it.
  if (!with_preferences) {
    roster.metadata.objective_value +=
        static_cast<double>(preference_cost(input_, model, solution_values(*response)));
  }
  return PhaseOutcome{
      BestResult{std::move(roster), repairs_from_relaxations(input_, model.relaxations, *response),
                 rounded_penalty(response->objective_value()),
                 elastic_snapshot(model.relaxations, avoidance_lists, sessions_,
                                  solution_values(*response), 0.0),
                 with_preferences},
      response->status(), solve_seconds};
}

std::expected<RosterSolution, OptimizerRunError> RunDriver::no_roster(
    cp_sat::CpSolverStatus status) const {
  if (first_failure_) return std::unexpected(*first_failure_);
  RosterSolution empty;
  empty.metadata.status = status == cp_sat::INFEASIBLE ? roster::RosterStatus::Infeasible
                                                       : roster::RosterStatus::Unknown;
  empty.metadata.elapsed_secs = engine_.elapsed();
  empty.metadata.ideal_objective = range_.ideal_objective;
  empty.metadata.worst_objective = range_.worst_objective;
  return empty;
}

RosterSolution RunDriver::result(BestResult best) {
  const double end = engine_.elapsed();
  best.snapshot.elapsed_secs = end;
  send(best.snapshot);
  RosterSolution& roster = best.roster;
  // The user sees penalties and preferences together: a penalty proof alone is no optimum.
  if (!best.preferences_worked && roster.metadata.status == roster::RosterStatus::Optimal) {
    roster.metadata.status = roster::RosterStatus::Feasible;
  }
  if (best.repairs.empty()) {
    send(RosterFound{1, end});
    return std::move(roster);
  }
  for (std::size_t i = 0; i < best.repairs.size() && i < kRepairEventLimit; ++i) {
    send(RepairSuggested{best.repairs[i], end});
  }
  roster.repairs = std::move(best.repairs);
  roster.metadata.status = roster::RosterStatus::Incomplete;
  return std::move(roster);
}

// The time plan's limits, from the budget T and the time left R once the model is built; each
// is cut to what the budget has left.
double main_limit(double budget, double) { return std::max(0.6 * budget, 5.0); }
double strict_limit(double budget, double remaining) {
  return kStrictShareOfMain * main_limit(budget, remaining);
}
double pinned_limit(double, double remaining) { return std::max(0.5 * remaining, 5.0); }
double preference_limit(double, double remaining) { return remaining; }

}  // namespace

std::optional<std::vector<Literal>> avoidance_literals(const TimetableVars& vars,
                                                       const InputSlotAvoidance& avoidance) {
  const auto entry = vars.teacher_slot_literals.find({avoidance.slot, avoidance.teacher_id});
  if (entry == vars.teacher_slot_literals.end()) return std::nullopt;
  return entry->second;
}

std::vector<std::vector<Literal>> avoidance_literal_lists(const OptimizerInput& input,
                                                          const TimetableVars& vars) {
  std::vector<std::vector<Literal>> lists;
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) continue;
    if (auto literals = avoidance_literals(vars, avoidance)) lists.push_back(std::move(*literals));
  }
  return lists;
}

std::int32_t total_sessions(const OptimizerInput& input) {
  std::int64_t total = 0;
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      total = saturating_add(total, std::max(requirement.weekly_slots_required, 0));
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    total = saturating_add(total, std::max(block.weekly_slots, 0));
  }
  return saturate_to_i32(total);
}

std::int64_t rounded_penalty(double objective_value) {
  if (std::isnan(objective_value)) return 0;
  const double rounded = std::round(objective_value);
  // 2^63 is exactly representable; every double below it converts.
  if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (rounded < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

std::expected<RosterSolution, OptimizerRunError> optimize_roster(
    RunEngine& engine, const OptimizerInput& input, std::optional<double> time_limit,
    CancelToken& token, const RosterSolution* previous, const ProgressSink& progress_sink,
    const ActivitySink& activity_sink) {
  RunDriver run(engine, input, time_limit, token, progress_sink, activity_sink);

  // A roster that keeps every rule first; the elastic model, which can bend rules and so names
  // the repairs, when none is found in time or none exists.
  auto main = run.run_phase(
      {.main = true, .warm_up = true, .strict = true, .planned = strict_limit}, previous);
  if (main && !main->found && !run.stopped()) {
    main = run.run_phase({.main = true, .planned = main_limit, .spent = main->solve_seconds},
                         previous);
  }
  if (!main) return std::unexpected(main.error());
  if (!main->found) return run.no_roster(main->status);
  BestResult best = std::move(*main->found);

  if (best.penalty >= 1 && !best.roster.elective_sessions.empty() && !run.stopped() &&
      run.remaining() > 10.0) {
    auto pinned =
        run.run_phase({.pins = elective_pins(best.roster), .planned = pinned_limit}, &best.roster);
    if (!pinned) return std::unexpected(pinned.error());
    if (pinned->found && pinned->found->penalty < best.penalty) best = std::move(*pinned->found);
  }

  if (!run.stopped() && run.remaining() - kEndOfRunReserve >= kShortestUsefulSolve) {
    auto preferred =
        run.run_phase({.penalty_cap = best.penalty, .planned = preference_limit}, &best.roster);
    if (!preferred) return std::unexpected(preferred.error());
    if (preferred->found) best = std::move(*preferred->found);
  }
  return run.result(std::move(best));
}

}  // namespace tessaryn::optimizer
