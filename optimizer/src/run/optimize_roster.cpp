#include "optimizer/src/run/optimize_roster.hpp"

#include <algorithm>

#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"
#include "optimizer/src/input/rostering_slot_conversion.hpp"
#include "optimizer/src/model/avoidance_literals.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/model/preference_cost.hpp"
#include "optimizer/src/model/preference_rules.hpp"
#include "optimizer/src/model/strict_rules.hpp"
#include "optimizer/src/run/objective_range.hpp"
#include "optimizer/src/run/read_roster_solution.hpp"
#include "optimizer/src/run/rounded_penalty.hpp"
#include "optimizer/src/run/seed_hints.hpp"
#include "optimizer/src/run/total_sessions.hpp"
#include "optimizer/src/run/warm_up_model.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::CpSolverResponse;
using roster::RosterSolution;

// The search for a roster keeping every rule looks for one solution of a tight puzzle: two
// local searches and a clasp of one thread find it soonest (a clasp of several threads, in one
// process, is slower to it on the tightest real schools, and the moves a local search needs
// vary widely between seeds, so two of them race; docs/solver.md has the measurements).
constexpr std::int32_t kStrictSearchWorkers = 3;
// After fixed blocks without room between a teacher's Blocked slots, the share of the strict
// search's time that the search using only that teacher's Blocked slots has.
constexpr double kTargetedShareOfStrict = 0.5;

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

// One reporting phase of the time plan: what it solves beside its row of kTimePlan.
struct PhasePlan {
  Phase phase;
  std::vector<InputPin> pins = {};
  // Set for the preference phase: its penalty stays at or below the best one found.
  std::optional<std::int64_t> penalty_cap = std::nullopt;
  // Seconds of the phase's limit that an earlier solve took.
  double spent = 0.0;
  // The share of the phase's window this solve may take.
  double share = 1.0;
};

// What a phase ended with: its result, or the solver's status when the solve found none.
struct PhaseOutcome {
  std::optional<BestResult> found;
  cp_sat::CpSolverStatus status = cp_sat::UNKNOWN;
  // The seconds from the start of its solve to the answer; 0 without a solve.
  double solve_seconds = 0.0;
};

// Runs the phases on the run's own thread; only state_ is shared with the solves' threads.
class RunDriver {
 public:
  RunDriver(RunEngine& engine, const OptimizerInput& input, std::optional<RunInstant> deadline,
            CancelToken& token, const ProgressSink& progress_sink,
            const ActivitySink& activity_sink)
      : engine_(engine),
        input_(input),
        start_(engine.now()),
        token_(token),
        sessions_(total_sessions(input)),
        range_(objective_range(input)) {
    if (deadline) budget_ = RunBudget{*deadline, Seconds(*deadline - start_).count()};
    state_.progress_sink = progress_sink;
    state_.activity_sink = activity_sink;
    state_.clock = [&engine, start = start_] { return Seconds(engine.now() - start).count(); };
    state_.ideal_objective = range_.ideal_objective;
    state_.worst_objective = range_.worst_objective;
  }

  bool stopped() const { return token_.is_cancelled(); }
  // The gate of the phase's time, before its model is built; closed once the run is stopped.
  bool may_start(Phase phase) const {
    return !stopped() && phase_may_start(phase_row(phase), budget_, engine_.now());
  }

  // The warm-up bound and the search for a roster that keeps every rule.
  std::expected<PhaseOutcome, OptimizerRunError> warm_up_and_strict_main(
      const RosterSolution* hints);
  std::expected<PhaseOutcome, OptimizerRunError> run_phase(const PhasePlan& plan,
                                                           const RosterSolution* hints);
  // A run that found nothing: its status, or the engine's first failure when it had one.
  std::expected<RosterSolution, OptimizerRunError> no_roster(cp_sat::CpSolverStatus status) const;
  RosterSolution result(BestResult best);

 private:
  double elapsed() const { return state_.clock(); }
  // The model of a phase, none when the run was stopped while it was built.
  std::expected<std::optional<TimetableModel>, OptimizerRunError> build(const PhasePlan& plan);
  void warm_up(std::int64_t max_rule_penalty);
  // Solves the built model of the phase within its window.
  std::expected<PhaseOutcome, OptimizerRunError> solve(const PhasePlan& plan, TimetableModel& model,
                                                       const RosterSolution* hints);
  // A solve the engine failed in: said at once, and the run goes on without what it lost.
  void engine_failed(OptimizerFailure failure);
  void send(const OptimizerActivityEvent& event) { state_.send(event); }

  RunEngine& engine_;
  const OptimizerInput& input_;
  // The run's events count their seconds from here.
  RunInstant start_;
  std::optional<RunBudget> budget_;
  CancelToken& token_;
  std::int32_t sessions_;
  ObjectiveRange range_;
  RunProgressState state_;
  std::optional<OptimizerFailure> first_failure_;
};

void RunDriver::engine_failed(OptimizerFailure failure) {
  send(SolverFailed{elapsed(), OptimizerRunError(failure).message()});
  if (!first_failure_) first_failure_ = std::move(failure);
}

std::expected<std::optional<TimetableModel>, OptimizerRunError> RunDriver::build(
    const PhasePlan& plan) {
  // A later phase's model that is still being built at the end of the run is given up: its
  // solve would be skipped anyway. A main solve's is built to the end.
  std::optional<RunInstant> give_up_at;
  if (budget_ && !phase_row(plan.phase).main) {
    give_up_at = after(budget_->deadline, -kEndOfRunReserve);
  }
  return build_model_unless_stopped(input_, plan.penalty_cap.has_value(), plan.pins, [&] {
    return stopped() || (give_up_at && engine_.now() >= *give_up_at);
  });
}

void RunDriver::warm_up(std::int64_t max_rule_penalty) {
  if (stopped()) return;
  const DaySlotList days = day_slot_lists(class_slots_by_day(input_));
  if (days.empty()) return;
  cp_sat::CpModelProto model = warm_up_bound_model(input_, days);
  const PhaseWindow window = phase_window(phase_row(Phase::WarmUp), budget_, engine_.now());
  if (!window.runs) return;
  auto bound = engine_.solve_warm_up(model, *window.deadline, token_);
  if (!bound) return engine_failed(std::move(bound.error()));
  if (auto failure = kept_solution_failure(*bound)) engine_failed(std::move(*failure));
  if (has_solution(*bound))
    state_.prove(bound->best_objective_bound(), max_rule_penalty, elapsed());
}

std::expected<PhaseOutcome, OptimizerRunError> RunDriver::warm_up_and_strict_main(
    const RosterSolution* hints) {
  const PhasePlan plan{.phase = Phase::StrictMain};
  auto built = build(plan);
  if (!built) return std::unexpected(built.error());
  if (!*built) return PhaseOutcome{};
  TimetableModel& model = **built;
  // Lessons beyond the slots their teacher or class group may use prove that a rule must bend
  // and say whose: the search then holds every other rule. Otherwise the warm-up's bound may
  // prove it.
  const Overloads overloaded = overloads(model, input_);
  if (!overloaded.empty()) {
    const double bound =
        overloaded.lessons_must_drop() ? static_cast<double>(model.max_rule_penalty) + 1.0 : 1.0;
    state_.prove(bound, model.max_rule_penalty, elapsed());
  } else {
    warm_up(model.max_rule_penalty);
  }
  // A roster that keeps every rule is searched for only while none is proven impossible, or,
  // after an overload, one that keeps every rule but the overloaded one's.
  if ((state_.proof_sent() && overloaded.empty()) || !hold_every_rule(model, input_, overloaded)) {
    return PhaseOutcome{};
  }
  if (!overloaded.block_runs) return solve(plan, model, hints);
  // Fixed blocks without room between Blocked slots: first the search that may use only those
  // teachers' Blocked slots, for part of the time; when it finds no roster, one that may use
  // any teacher's (a full week's blocks may push lessons into others' Blocked slots too, and a
  // search that must place every lesson nears the fewest of them sooner than the elastic model).
  auto targeted =
      solve({.phase = Phase::StrictMain, .share = kTargetedShareOfStrict}, model, hints);
  if (!targeted || targeted->found || stopped()) return targeted;
  built->reset();
  auto rebuilt = build(plan);
  if (!rebuilt) return std::unexpected(rebuilt.error());
  if (!*rebuilt ||
      !hold_every_rule(**rebuilt, input_, with_every_blocked_slot_exempt(overloaded, input_))) {
    return targeted;
  }
  auto wider =
      solve({.phase = Phase::StrictMain, .spent = targeted->solve_seconds}, **rebuilt, hints);
  if (wider) wider->solve_seconds += targeted->solve_seconds;
  return wider;
}

std::expected<PhaseOutcome, OptimizerRunError> RunDriver::run_phase(const PhasePlan& plan,
                                                                    const RosterSolution* hints) {
  auto built = build(plan);
  if (!built) return std::unexpected(built.error());
  if (!*built) return PhaseOutcome{};
  return solve(plan, **built, hints);
}

std::expected<PhaseOutcome, OptimizerRunError> RunDriver::solve(const PhasePlan& plan,
                                                                TimetableModel& model,
                                                                const RosterSolution* hints) {
  const PhaseRow& row = phase_row(plan.phase);
  const bool with_preferences = plan.penalty_cap.has_value();
  const bool strict = plan.phase == Phase::StrictMain;
  std::optional<std::int64_t> proof_threshold;
  if (plan.phase == Phase::ElasticMain) proof_threshold = model.max_rule_penalty;
  if (hints) seed_hints_from_roster(model.builder, model.vars, *hints);
  const std::vector<std::vector<Literal>> avoidance_lists =
      avoidance_literal_lists(input_, model.vars);
  cp_sat::LinearExpr objective = model.penalty_objective;
  if (plan.penalty_cap) {
    model.builder.add_linear_constraint(model.penalty_objective,
                                        cp_sat::ModelBuilder::kNoLowerBound, *plan.penalty_cap);
    // With no rule bent every lesson is placed, and each teacher's busiest day has its floor.
    if (*plan.penalty_cap == 0 && !model.some_count_beyond_week()) {
      hold_busiest_days_to_floors(model.builder, model.busiest_day_floors);
    }
    objective.add_expr(model.preference_objective);
  }
  model.builder.minimize(std::move(objective));
  // A solve stopped before it starts finds nothing; skip encoding the model for it.
  if (stopped()) return PhaseOutcome{};
  const RunInstant solve_start = engine_.now();
  PhaseWindow window = phase_window(row, budget_, solve_start, plan.spent);
  if (!window.runs) return PhaseOutcome{};
  // A part of a window that has not passed; one that has stays the run's deadline.
  if (plan.share < 1.0 && window.deadline && *window.deadline > solve_start) {
    window.deadline =
        after(solve_start, plan.share * Seconds(*window.deadline - solve_start).count());
  }

  state_.begin_solve();
  auto response = engine_.solve_elastic(
      {model, input_, avoidance_lists, sessions_, window.deadline, token_, state_, proof_threshold,
       !with_preferences, strict ? std::optional(kStrictSearchWorkers) : std::nullopt,
       // A preference solve held only below a bent rule's penalty keeps a roster that
       // bends none once it has one.
       with_preferences && *plan.penalty_cap > 0});
  const double solve_seconds = Seconds(engine_.now() - solve_start).count();
  if (!response) {
    engine_failed(std::move(response.error()));
    return PhaseOutcome{std::nullopt, cp_sat::UNKNOWN, solve_seconds};
  }
  if (auto failure = kept_solution_failure(*response)) engine_failed(std::move(*failure));
  if (!has_solution(*response)) {
    // No roster keeps every rule: some rule must bend.
    if (strict && response->status() == cp_sat::INFEASIBLE) {
      state_.prove(1.0, model.max_rule_penalty, elapsed());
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
  empty.metadata.elapsed_secs = elapsed();
  empty.metadata.ideal_objective = range_.ideal_objective;
  empty.metadata.worst_objective = range_.worst_objective;
  return empty;
}

RosterSolution RunDriver::result(BestResult best) {
  const double end = elapsed();
  best.snapshot.elapsed_secs = end;
  send(best.snapshot);
  RosterSolution& roster = best.roster;
  // The run's time, not its last solve's.
  roster.metadata.elapsed_secs = end;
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

}  // namespace

std::expected<RosterSolution, OptimizerRunError> optimize_roster(
    RunEngine& engine, const OptimizerInput& input, std::optional<RunInstant> deadline,
    CancelToken& token, const RosterSolution* previous, const ProgressSink& progress_sink,
    const ActivitySink& activity_sink) {
  RunDriver run(engine, input, deadline, token, progress_sink, activity_sink);

  // The phases of kTimePlan in turn. A roster that keeps every rule first, after the warm-up
  // bound; the elastic model, which can bend rules and so names the repairs, when none is
  // found in time or none exists.
  auto main = run.warm_up_and_strict_main(previous);
  if (main && !main->found && run.may_start(Phase::ElasticMain)) {
    main = run.run_phase({.phase = Phase::ElasticMain, .spent = main->solve_seconds}, previous);
  }
  if (!main) return std::unexpected(main.error());
  if (!main->found) return run.no_roster(main->status);
  BestResult best = std::move(*main->found);

  // The elective blocks pinned where the main solve put them, when it pays a penalty.
  if (best.penalty >= 1 && !best.roster.elective_sessions.empty() && run.may_start(Phase::Pinned)) {
    auto pinned =
        run.run_phase({.phase = Phase::Pinned, .pins = elective_pins(best.roster)}, &best.roster);
    if (!pinned) return std::unexpected(pinned.error());
    if (pinned->found && pinned->found->penalty < best.penalty) best = std::move(*pinned->found);
  }

  if (run.may_start(Phase::Preference)) {
    auto preferred =
        run.run_phase({.phase = Phase::Preference, .penalty_cap = best.penalty}, &best.roster);
    if (!preferred) return std::unexpected(preferred.error());
    if (preferred->found) best = std::move(*preferred->found);
  }
  return run.result(std::move(best));
}

}  // namespace tessaryn::optimizer
