#include "optimizer/src/run/optimize_roster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/run/rounded_penalty.hpp"
#include "optimizer/src/run/total_sessions.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// A clock that moves when a solve "takes" time (and, if asked, a little on every reading), and
// a solver that really solves (briefly) but reports the scripted status and objective, or
// fails as scripted.
class FakeEngine final : public RunEngine {
 public:
  struct Script {
    std::optional<cp_sat::CpSolverStatus> status = std::nullopt;
    std::optional<double> objective = std::nullopt;
    std::optional<double> seconds = std::nullopt;  // the time the solve takes; none: its limit
    std::optional<std::string> failure = std::nullopt;
    // The response's solution_info; none: the solver's own.
    std::optional<std::string> info = std::nullopt;
    // From this solve on, the seconds every reading of the clock takes (a slow machine).
    std::optional<double> seconds_per_reading_after = std::nullopt;
  };

  static constexpr RunInstant kStart = RunInstant{} + std::chrono::hours(1);

  // One per reporting solve, in order: the solve that holds every rule comes first.
  std::vector<Script> scripts;
  // Every solve's deadline, the warm-up's first; none: no limit.
  std::vector<std::optional<RunInstant>> deadlines;
  // The seconds from the call to the deadline of every solve, the warm-up's first.
  std::vector<std::optional<double>> limits;
  std::vector<std::optional<std::int32_t>> max_workers;  // of the reporting solves
  std::vector<int> constraints;                          // of the reporting solves' models
  // The lower bound of every teacher's busiest day, per reporting solve.
  std::vector<std::vector<std::int64_t>> busiest_day_least;
  // Seconds the clock moves on every reading (building models, reading answers).
  double seconds_per_reading = 0.0;
  // The warm-up solve fails with this cause; none: it finds the bound.
  std::optional<std::string> warm_up_failure;

  // The deadline of a run with this budget from the start.
  static std::optional<RunInstant> deadline_of(std::optional<double> budget) {
    if (!budget) return std::nullopt;
    return after(kStart, *budget);
  }

  RunInstant now() const override {
    now_ = after(now_, seconds_per_reading);
    return now_;
  }
  double elapsed() const { return Seconds(now_ - kStart).count(); }

  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto&, RunInstant deadline, CancelToken&) override {
    const double seconds = record(deadline).value();
    now_ = after(now_, seconds);
    if (warm_up_failure) return std::unexpected(OptimizerFailure{*warm_up_failure});
    cp_sat::CpSolverResponse response;
    response.set_status(cp_sat::OPTIMAL);
    response.set_wall_time(seconds);
    return response;
  }

  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) override {
    const std::optional<double> limit = record(request.deadline);
    max_workers.push_back(request.max_workers);
    constraints.push_back(request.model.builder.model().constraints_size());
    std::vector<std::int64_t>& least = busiest_day_least.emplace_back();
    for (const BusiestDayFloor& floor : request.model.busiest_day_floors) {
      least.push_back(request.model.builder.model().variables(floor.busiest_day).domain(0));
    }
    const Script script = solves_ < scripts.size() ? scripts[solves_] : Script{};
    ++solves_;
    const double seconds = script.seconds.value_or(limit.value_or(1.0));
    now_ = after(now_, seconds);
    seconds_per_reading = script.seconds_per_reading_after.value_or(seconds_per_reading);
    if (script.failure) return std::unexpected(OptimizerFailure{*script.failure});
    cp_sat::CpSolverResponse response;
    if (script.status && *script.status != cp_sat::OPTIMAL && *script.status != cp_sat::FEASIBLE) {
      response.set_status(*script.status);
    } else {
      const auto solved =
          cp_sat::CpSatSession().solve(request.model.builder.model(), solver_parameters(2.0));
      response = solved.value();
      // A model without a solution (every rule held on a school that must bend one) stays so.
      if (response.solution_size() > 0) {
        if (script.status) response.set_status(*script.status);
        if (script.objective) response.set_objective_value(*script.objective);
      }
    }
    if (script.info) response.set_solution_info(*script.info);
    response.set_wall_time(seconds);
    return response;
  }

 private:
  std::optional<double> record(std::optional<RunInstant> deadline) {
    deadlines.push_back(deadline);
    limits.push_back(deadline ? std::optional(std::max(Seconds(*deadline - now_).count(), 0.0))
                              : std::nullopt);
    return limits.back();
  }

  mutable RunInstant now_ = kStart;
  std::size_t solves_ = 0;
};

// An engine on another's clock and warm-up, with reporting solves of its own.
template <class Inner>
struct EngineAround : RunEngine {
  Inner inner;
  RunInstant now() const override { return inner.now(); }
  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto& model, RunInstant deadline, CancelToken& token) override {
    return inner.solve_warm_up(model, deadline, token);
  }
};

struct PlanCase {
  std::string name;
  std::optional<double> budget;
  std::vector<FakeEngine::Script> scripts;
  std::vector<std::optional<double>> limits;
};

TEST(OptimizeRosterTest, TimePlanOfTheFourSolves) {
  // Warm-up, the solve holding every rule, then, when it finds no roster, the elastic main
  // solve with what is left of the main solve's time; the pinned re-solve and the preference
  // solve follow. The elastic main solve reports a penalty of 5000 and the pinned one 4000, so
  // every gate but time and cancellation is open. Every solve is cut to the budget's time
  // left, less a quarter second for the end of the run.
  using cp_sat::FEASIBLE;
  using cp_sat::INFEASIBLE;
  using cp_sat::UNKNOWN;
  const std::vector<FakeEngine::Script> none_in_time = {
      {UNKNOWN}, {FEASIBLE, 5000.0}, {FEASIBLE, 4000.0}};
  const std::vector<PlanCase> cases = {
      {"budget 4: warm-up and the strict solve fill it", 4.0, {{FEASIBLE}}, {1.2, 2.55}},
      {"budget 200, none keeps every rule in time",
       200.0,
       none_in_time,
       {12.0, 120.0, 40.0, 14.0, 13.75}},
      {"budget 200, none keeps every rule: the main solve has the rest of its time",
       200.0,
       {{INFEASIBLE, std::nullopt, 1.0}, {FEASIBLE, 5000.0}, {FEASIBLE, 4000.0}},
       {12.0, 120.0, 159.0, 14.0, 13.75}},
      {"budget 100, every rule kept at once: preferences get the rest",
       100.0,
       {{FEASIBLE, std::nullopt, 0.2}},
       {12.0, 60.0, 87.55}},
      {"no budget",
       std::nullopt,
       none_in_time,
       {12.0, 30.0, std::nullopt, std::nullopt, std::nullopt}},
      {"budget 100, 8 s left: no pinned re-solve", 100.0, none_in_time, {12.0, 60.0, 20.0, 7.75}},
      {"budget 30, 1.5 s left: the preference solve has them",
       30.0,
       none_in_time,
       {4.5, 18.0, 6.0, 1.25}},
      {"budget 5, main done at once: preferences get the rest",
       5.0,
       {{UNKNOWN, std::nullopt, 0.2}, {FEASIBLE, 5000.0, 0.2}},
       {1.5, 3.25, 3.05, 2.85}},
  };
  const OptimizerInput input = small_school(3);
  for (const PlanCase& plan : cases) {
    SCOPED_TRACE(plan.name);
    FakeEngine engine;
    engine.scripts = plan.scripts;
    auto token = CancelToken::create();
    auto roster = optimize_roster(engine, input, FakeEngine::deadline_of(plan.budget), *token,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(roster.has_value()) << roster.error().message();
    ASSERT_EQ(engine.limits.size(), plan.limits.size());
    for (std::size_t i = 0; i < plan.limits.size(); ++i) {
      ASSERT_EQ(engine.limits[i].has_value(), plan.limits[i].has_value()) << i;
      if (plan.limits[i]) {
        // Deadlines are whole nanoseconds of the steady clock.
        EXPECT_NEAR(*engine.limits[i], *plan.limits[i], 1e-8) << i;
      }
    }
  }
}

TEST(OptimizeRosterTest, DoublesWithoutRoomSearchTheirTeachersBlockedSlotsFirstThenAnyTeachers) {
  // Teacher 104's doubles find no room between its Blocked slots: proven at once (no warm-up),
  // half the strict search's 60 s for a roster that uses only 104's Blocked slots; when it has
  // none, the other half for one that may use any teacher's; the elastic main solve, when that
  // too has none, what is left of the main solve's time.
  using cp_sat::FEASIBLE;
  using cp_sat::UNKNOWN;
  const std::vector<PlanCase> cases = {
      {"the first finds one", 100.0, {{FEASIBLE, 60000.0}}, {30.0, 35.0, 34.75}},
      {"the second finds one", 100.0, {{UNKNOWN}, {FEASIBLE, 60000.0}}, {30.0, 30.0, 20.0, 19.75}},
      {"neither finds one",
       100.0,
       {{UNKNOWN}, {UNKNOWN}, {FEASIBLE, 60000.0}},
       {30.0, 30.0, 20.0, 10.0, 9.75}},
  };
  const OptimizerInput input = doubles_between_blocked_slots();
  for (const PlanCase& plan : cases) {
    SCOPED_TRACE(plan.name);
    FakeEngine engine;
    engine.scripts = plan.scripts;
    std::vector<Proof> proofs;
    auto token = CancelToken::create();
    auto roster = optimize_roster(engine, input, FakeEngine::deadline_of(plan.budget), *token,
                                  nullptr, nullptr, [&](const OptimizerActivityEvent& event) {
                                    if (const auto* proof = std::get_if<ProofFound>(&event)) {
                                      proofs.push_back(proof->proof);
                                    }
                                  });
    ASSERT_TRUE(roster.has_value()) << roster.error().message();
    EXPECT_EQ(proofs, std::vector<Proof>{Proof::RuleMustBend});
    ASSERT_EQ(engine.limits.size(), plan.limits.size());
    for (std::size_t i = 0; i < plan.limits.size(); ++i) {
      ASSERT_TRUE(engine.limits[i].has_value()) << i;
      EXPECT_NEAR(*engine.limits[i], *plan.limits[i], 1e-8) << i;
    }
    EXPECT_EQ(engine.max_workers[0], 3);
    if (plan.scripts.size() >= 2) {
      EXPECT_EQ(engine.max_workers[1], 3);
    }
  }
}

// A run of the 3-group school in which no roster keeps every rule in time and the elastic main
// solve reports a penalty of 5000.
std::expected<roster::RosterSolution, OptimizerRunError> run_with_penalty(
    FakeEngine& engine, std::optional<double> budget) {
  engine.scripts = {{cp_sat::UNKNOWN}, {cp_sat::FEASIBLE, 5000.0}};
  auto token = CancelToken::create();
  return optimize_roster(engine, small_school(3), FakeEngine::deadline_of(budget), *token, nullptr,
                         nullptr, nullptr);
}

TEST(OptimizeRosterTest, ARunGivenADeadlineNeverAsksASolveForTimeBeyondIt) {
  // Budgets from below the shortest useful solve to beyond every floor of the plan, solves that
  // take their whole limit or end at once, a clock that also moves while models are built and
  // answers read: every solve has a deadline, and none is past the run's.
  using cp_sat::FEASIBLE;
  using cp_sat::INFEASIBLE;
  using cp_sat::UNKNOWN;
  const std::vector<std::pair<std::string, std::vector<FakeEngine::Script>>> runs = {
      {"none keeps every rule in time", {{UNKNOWN}, {FEASIBLE, 5000.0}, {FEASIBLE, 4000.0}}},
      {"none keeps every rule, at once",
       {{INFEASIBLE, std::nullopt, 0.1}, {FEASIBLE, 5000.0}, {FEASIBLE, 4000.0}}},
      {"every rule kept at once", {{FEASIBLE, std::nullopt, 0.1}}},
  };
  // Also with the strict search in two parts (doubles without room between Blocked slots).
  const std::vector<std::pair<std::string, OptimizerInput>> schools = {
      {"", small_school(3)}, {", doubles against Blocked slots", doubles_between_blocked_slots()}};
  for (const double budget : {0.1, 0.3, 0.5, 1.0, 4.0, 5.0, 12.0, 20.0, 30.0, 100.0}) {
    for (const auto& [name, scripts] : runs) {
      for (const auto& [school_name, input] : schools) {
        for (const double per_reading : {0.0, 0.04}) {
          SCOPED_TRACE(name + school_name + ", budget " + std::to_string(budget) + ", " +
                       std::to_string(per_reading) + " s a reading");
          FakeEngine engine;
          engine.scripts = scripts;
          engine.seconds_per_reading = per_reading;
          const std::optional<RunInstant> deadline = FakeEngine::deadline_of(budget);
          auto token = CancelToken::create();
          auto roster = optimize_roster(engine, input, deadline, *token, nullptr, nullptr, nullptr);
          ASSERT_TRUE(roster.has_value()) << roster.error().message();
          ASSERT_FALSE(engine.deadlines.empty());
          for (const std::optional<RunInstant>& solve_deadline : engine.deadlines) {
            ASSERT_TRUE(solve_deadline.has_value());
            EXPECT_LE(*solve_deadline, *deadline);
          }
        }
      }
    }
  }
}

TEST(OptimizeRosterTest, ALaterModelStillBeingBuiltAtTheEndOfTheRunIsGivenUp) {
  // The strict solve finds a roster at once; then the machine slows down so much that the
  // preference model's build runs into the end of the run. Its build is given up, the run
  // answers the main roster, and ends a few readings of the clock after the end of the run.
  FakeEngine engine;
  engine.scripts = {{.status = cp_sat::FEASIBLE, .seconds = 0.5, .seconds_per_reading_after = 1.0}};
  auto token = CancelToken::create();
  auto roster = optimize_roster(engine, small_school(3), FakeEngine::deadline_of(20.0), *token,
                                nullptr, nullptr, nullptr);
  ASSERT_TRUE(roster.has_value()) << roster.error().message();
  EXPECT_FALSE(roster->assignments.empty());
  EXPECT_EQ(engine.limits.size(), 2u);  // warm-up and strict
  EXPECT_LE(engine.elapsed(), 20.0 + 3.0);
}

TEST(OptimizeRosterTest, OnlyTheSearchForARosterKeepingEveryRuleRunsOnThreeWorkers) {
  FakeEngine engine;
  auto roster = run_with_penalty(engine, 100.0);
  ASSERT_TRUE(roster.has_value());
  ASSERT_GE(engine.max_workers.size(), 3u);
  EXPECT_EQ(engine.max_workers[0], 3);
  for (std::size_t i = 1; i < engine.max_workers.size(); ++i) {
    EXPECT_FALSE(engine.max_workers[i].has_value()) << i;
  }
}

TEST(OptimizeRosterTest, ThePreferenceSolveIsNotHeldToThePinnedElectiveSlots) {
  // The pinned re-solve improves the penalty; the preference solve after it may still move the
  // elective sessions (held there, a school of electives alone has nothing left to improve and
  // the run ended seconds early): its model is the unpinned one with the penalty's cap.
  FakeEngine engine;
  engine.scripts = {{cp_sat::UNKNOWN}, {cp_sat::FEASIBLE, 5000.0}, {cp_sat::FEASIBLE, 4000.0}};
  const OptimizerInput input = small_school(3);
  auto token = CancelToken::create();
  auto roster = optimize_roster(engine, input, FakeEngine::deadline_of(200.0), *token, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(roster.has_value());
  ASSERT_EQ(engine.constraints.size(), 4u);
  auto unpinned = build_model(input, true, {});
  ASSERT_TRUE(unpinned.has_value());
  EXPECT_GT(engine.constraints[2], engine.constraints[1]);  // the pinned re-solve's pins
  EXPECT_EQ(engine.constraints[3], unpinned->builder.model().constraints_size() + 1);
}

TEST(OptimizeRosterTest, OnlyAPreferenceSolveWithoutABentRuleFloorsTheBusiestDays) {
  // With every lesson placed a teacher's busiest day holds at least the teacher's lessons over
  // the teaching days; once a rule bends lessons may be missing and the measure keeps its domain.
  struct FloorCase {
    std::string name;
    std::vector<FakeEngine::Script> scripts;
    bool floored;
  };
  const std::vector<FloorCase> cases = {
      {"every rule kept", {}, true},
      {"a rule bent", {{cp_sat::UNKNOWN}, {cp_sat::FEASIBLE, 5000.0}, {cp_sat::FEASIBLE, 4000.0}},
       false},
  };
  for (const FloorCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEngine engine;
    engine.scripts = c.scripts;
    OptimizerInput input = small_school(3);
    input.rostering_objectives.balance_teacher_load.enabled = true;
    auto token = CancelToken::create();
    auto roster = optimize_roster(engine, input, FakeEngine::deadline_of(200.0), *token, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(roster.has_value());
    ASSERT_GE(engine.busiest_day_least.size(), 2u);
    EXPECT_TRUE(engine.busiest_day_least.front().empty());  // the search without preferences
    const std::vector<std::int64_t>& preference = engine.busiest_day_least.back();
    ASSERT_EQ(preference.size(), input.teachers.size());
    for (const std::int64_t least : preference) EXPECT_EQ(least > 0, c.floored) << least;
  }
}

TEST(OptimizeRosterTest, StatusOfTheResult) {
  struct StatusCase {
    std::string name;
    OptimizerInput input;
    double budget;
    std::vector<FakeEngine::Script> scripts;
    roster::RosterStatus expected;
  };
  using cp_sat::FEASIBLE;
  using cp_sat::OPTIMAL;
  using roster::RosterStatus;
  // The first script is the solve that holds every rule; a script without a status keeps the
  // solver's own answer.
  const std::vector<StatusCase> cases = {
      {"infeasible",
       small_school(2),
       4.0,
       {{cp_sat::INFEASIBLE}, {cp_sat::INFEASIBLE}},
       RosterStatus::Infeasible},
      {"unknown",
       small_school(2),
       4.0,
       {{cp_sat::UNKNOWN}, {cp_sat::UNKNOWN}},
       RosterStatus::Unknown},
      {"none keeps every rule in time, the elastic solve finds one",
       small_school(2),
       4.0,
       {{cp_sat::UNKNOWN}, {FEASIBLE}},
       RosterStatus::Feasible},
      // Only the penalty is proven; the preferences were never worked on.
      {"main optimal, no time for preferences",
       small_school(2),
       4.0,
       {{OPTIMAL}},
       RosterStatus::Feasible},
      {"main optimal, preferences proven",
       small_school(2),
       100.0,
       {{OPTIMAL}, {OPTIMAL}},
       RosterStatus::Optimal},
      {"main optimal, preferences not proven",
       small_school(2),
       100.0,
       {{OPTIMAL}, {FEASIBLE}},
       RosterStatus::Feasible},
      {"preference solve found nothing",
       small_school(2),
       100.0,
       {{OPTIMAL}, {cp_sat::UNKNOWN}},
       RosterStatus::Feasible},
      {"feasible", small_school(2), 4.0, {{FEASIBLE}}, RosterStatus::Feasible},
      {"with repairs", small_school(4, 7), 4.0, {{}, {FEASIBLE}}, RosterStatus::Incomplete},
  };
  for (const StatusCase& status_case : cases) {
    SCOPED_TRACE(status_case.name);
    FakeEngine engine;
    engine.scripts = status_case.scripts;
    std::vector<std::string> activity;
    auto token = CancelToken::create();
    auto roster =
        optimize_roster(engine, status_case.input, FakeEngine::deadline_of(status_case.budget),
                        *token, nullptr, nullptr, [&](const OptimizerActivityEvent& event) {
                          activity.emplace_back(kActivityEventTags[event.index()]);
                        });
    ASSERT_TRUE(roster.has_value());
    EXPECT_EQ(roster->metadata.status, status_case.expected);
    const bool found = status_case.expected != RosterStatus::Infeasible &&
                       status_case.expected != RosterStatus::Unknown;
    EXPECT_EQ(roster->assignments.empty(), !found);
    // The run's seconds, also when its last solve took only part of them.
    EXPECT_EQ(roster->metadata.elapsed_secs, engine.elapsed());
    if (!found) {
      EXPECT_TRUE(activity.empty() || activity == std::vector<std::string>{"proofFound"});
    } else {
      ASSERT_FALSE(activity.empty());
      EXPECT_EQ(activity.back(), roster->repairs.empty() ? "rosterFound" : "repairSuggested");
      EXPECT_EQ(roster->repairs.empty(), status_case.expected != RosterStatus::Incomplete);
    }
  }
}

// The solver bridge, except that the search holding every rule ends at once without a roster
// (it had too little time) and the elastic main solve stops at a roster that uses a teacher's
// Blocked slot (as one stopped early may), with its repairs offered in the progress events.
class StrictSearchTooShortEngine final : public EngineAround<SolverRunEngine> {
 public:
  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) override {
    ++solves_;
    if (solves_ == 1) {
      cp_sat::CpSolverResponse none;
      none.set_status(cp_sat::UNKNOWN);
      return none;
    }
    if (solves_ > 2) return inner.solve_elastic(request);
    const auto blocked = std::ranges::find_if(request.model.relaxations, [](const Relaxation& r) {
      return std::holds_alternative<BlockedSlotRelaxation>(r);
    });
    if (blocked == request.model.relaxations.end())
      return std::unexpected(OptimizerFailure{"none"});
    request.model.builder.mutable_model()
        .mutable_variables(blocked->literal())
        ->mutable_domain()
        ->Set(0, 1);
    ElasticSolveRequest bent = request;
    bent.proof_threshold = std::nullopt;  // the bend is the test's, not a proof
    return inner.solve_elastic(bent);
  }

 private:
  int solves_ = 0;
};

TEST(OptimizeRosterTest, ARosterKeepingEveryRuleFoundAfterTheRepairsReplacesThem) {
  StrictSearchTooShortEngine engine;
  const OptimizerInput input = small_school(3);
  std::vector<OptimizerActivityEvent> activity;
  auto token = CancelToken::create();
  auto roster =
      optimize_roster(engine, input, after(engine.now(), 4.0), *token, nullptr, nullptr,
                      [&](const OptimizerActivityEvent& event) { activity.push_back(event); });
  ASSERT_TRUE(roster.has_value()) << roster.error().message();
  EXPECT_TRUE(roster->repairs.empty());
  EXPECT_NE(roster->metadata.status, roster::RosterStatus::Incomplete);
  EXPECT_EQ(roster->assignments.size() + roster->elective_sessions.size(),
            static_cast<std::size_t>(total_sessions(input)));
  // The repairs came first; the last snapshot keeps every rule, and the roster is found.
  const auto first_repair = std::ranges::find_if(activity, [](const OptimizerActivityEvent& e) {
    return std::holds_alternative<RepairSuggested>(e);
  });
  ASSERT_NE(first_repair, activity.end());
  ASSERT_GE(activity.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<RosterFound>(activity.back()));
  const auto* last = std::get_if<ElasticSnapshot>(&activity[activity.size() - 2]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->teacher_blocks_kept, last->teacher_blocks_total);
  EXPECT_EQ(last->sessions_placed, last->sessions_total);
  EXPECT_EQ(last->pins_kept, last->pins_total);
}

TEST(OptimizeRosterTest, ARunCancelledBeforeItStartsSolvesNothing) {
  FakeEngine engine;
  auto token = CancelToken::create();
  token->cancel();
  std::size_t events = 0;
  auto roster = optimize_roster(
      engine, small_school(2), FakeEngine::deadline_of(100.0), *token, nullptr,
      [&](const SolutionProgressEvent&) { ++events; },
      [&](const OptimizerActivityEvent&) { ++events; });
  ASSERT_TRUE(roster.has_value());
  EXPECT_TRUE(engine.limits.empty());
  EXPECT_EQ(roster->metadata.status, roster::RosterStatus::Unknown);
  EXPECT_EQ(events, 0u);
}

TEST(OptimizeRosterTest, AStopDuringTheMainSolveKeepsItsRosterAndSkipsTheLaterSolves) {
  // The stop comes while the main solve runs; the fake solve still returns its roster.
  struct StoppingEngine final : EngineAround<FakeEngine> {
    std::shared_ptr<CancelToken> token;
    std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
        const ElasticSolveRequest& request) override {
      token->cancel();
      return inner.solve_elastic(request);
    }
  } engine;
  engine.token = CancelToken::create();
  engine.inner.scripts = {{cp_sat::FEASIBLE, 5000.0}};
  auto roster = optimize_roster(engine, small_school(3), FakeEngine::deadline_of(100.0),
                                *engine.token, nullptr, nullptr, nullptr);
  ASSERT_TRUE(roster.has_value());
  EXPECT_EQ(engine.inner.limits.size(), 2u);  // warm-up and main
  EXPECT_FALSE(roster->assignments.empty());
}

TEST(OptimizeRosterTest, AnEngineFailureIsReportedAndEndsTheRunOnlyWithoutARoster) {
  struct FailureCase {
    std::string name;
    std::optional<std::string> warm_up_failure;
    // The first script is the solve that holds every rule.
    std::vector<FakeEngine::Script> scripts;
    bool roster;
    std::vector<std::string> failures;  // the solverFailed messages, in order
  };
  const std::string prefix = "internal solver failure: ";
  const FakeEngine::Script fails{.failure = "clasp ended without a result"};
  const FakeEngine::Script fails_later{
      .status = cp_sat::FEASIBLE,
      .info = "clasp; 2 rounds; internal solver failure: clasp failed: std::bad_alloc"};
  const std::vector<FailureCase> cases = {
      {"every solve fails",
       std::nullopt,
       {fails, fails},
       false,
       {prefix + "clasp ended without a result", prefix + "clasp ended without a result"}},
      {"the warm-up fails, the main solve finds one",
       "cannot start the local search",
       {{cp_sat::OPTIMAL}},
       true,
       {prefix + "cannot start the local search"}},
      {"the strict solve fails, the elastic one finds one",
       std::nullopt,
       {fails, {cp_sat::OPTIMAL}},
       true,
       {prefix + "clasp ended without a result"}},
      {"the preference solve fails: the main roster stays",
       std::nullopt,
       {{cp_sat::OPTIMAL}, fails},
       true,
       {prefix + "clasp ended without a result"}},
      {"a solve keeps its solution past a failure",
       std::nullopt,
       {fails_later},
       true,
       {prefix + "clasp failed: std::bad_alloc"}},
  };
  for (const FailureCase& failure : cases) {
    SCOPED_TRACE(failure.name);
    FakeEngine engine;
    engine.warm_up_failure = failure.warm_up_failure;
    engine.scripts = failure.scripts;
    std::vector<std::string> reported;
    std::vector<double> times;
    auto token = CancelToken::create();
    auto roster = optimize_roster(engine, small_school(2), FakeEngine::deadline_of(100.0), *token,
                                  nullptr, nullptr, [&](const OptimizerActivityEvent& event) {
                                    if (const auto* failed = std::get_if<SolverFailed>(&event)) {
                                      reported.push_back(failed->message);
                                      times.push_back(failed->elapsed_secs);
                                    }
                                  });
    EXPECT_EQ(reported, failure.failures);
    EXPECT_TRUE(std::ranges::is_sorted(times));
    ASSERT_EQ(roster.has_value(), failure.roster);
    if (roster) {
      EXPECT_FALSE(roster->assignments.empty());
    } else {
      EXPECT_EQ(roster.error().setup_error(), nullptr);
      EXPECT_EQ(roster.error().message(), failure.failures.front());
    }
  }
}

TEST(OptimizeRosterTest, TheSolverAnswerIsAResponseOrAFailureNamingItsCause) {
  const auto response = [](cp_sat::CpSolverStatus status, std::string info) {
    cp_sat::CpSolverResponse answer;
    answer.set_status(status);
    answer.set_solution_info(std::move(info));
    return answer;
  };
  using Answer = std::expected<cp_sat::CpSolverResponse, cp_sat::SolveFailure>;
  const std::vector<std::pair<Answer, std::optional<std::string>>> cases = {
      {response(cp_sat::OPTIMAL, ""), std::nullopt},
      {response(cp_sat::UNKNOWN, "stopped before the search"), std::nullopt},
      {response(cp_sat::MODEL_INVALID, "variable 3 has an empty domain"),
       "the solver refused the model: variable 3 has an empty domain"},
      {std::unexpected(cp_sat::SolveFailure{"the native solve gave no response"}),
       "the native solve gave no response"},
  };
  for (const auto& [answer, failure] : cases) {
    const auto result = solver_answer(answer);
    ASSERT_EQ(result.has_value(), !failure);
    if (failure) {
      EXPECT_EQ(result.error().message, *failure);
    } else {
      EXPECT_EQ(result->status(), answer->status());
    }
  }
}

TEST(OptimizeRosterTest, RoundingOfThePenalty) {
  EXPECT_EQ(rounded_penalty(2.5), 3);
  EXPECT_EQ(rounded_penalty(-2.5), -3);
  EXPECT_EQ(rounded_penalty(2.4999), 2);
  EXPECT_EQ(rounded_penalty(std::nan("")), 0);
  EXPECT_EQ(rounded_penalty(1e300), INT64_MAX);
  EXPECT_EQ(rounded_penalty(-1e300), INT64_MIN);
  EXPECT_EQ(rounded_penalty(9223372036854775808.0), INT64_MAX);
}

}  // namespace
}  // namespace tessaryn::optimizer
