#include "optimizer/src/run/optimize_roster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// A clock that moves only when a solve "takes" time, and a solver that really solves (briefly)
// but reports the scripted status and objective, or fails as scripted.
class FakeEngine final : public RunEngine {
 public:
  struct Script {
    std::optional<cp_sat::CpSolverStatus> status = std::nullopt;
    std::optional<double> objective = std::nullopt;
    std::optional<double> seconds = std::nullopt;  // the time the solve takes; none: its limit
    std::optional<std::string> failure = std::nullopt;
    // The response's solution_info; none: the solver's own.
    std::optional<std::string> info = std::nullopt;
  };

  // One per reporting solve, in order: the solve that holds every rule comes first.
  std::vector<Script> scripts;
  std::vector<std::optional<double>> limits;             // warm-up first
  std::vector<std::optional<double>> stop_ats;           // of the reporting solves
  std::vector<std::optional<std::int32_t>> max_workers;  // of the reporting solves
  std::vector<int> constraints;                          // of the reporting solves' models
  double outside_solver = 0.0;  // of each solve's seconds, beyond its own clock
  double overshoot = 0.0;       // how far a solve's clock runs past its limit
  // The warm-up solve fails with this cause; none: it finds the bound.
  std::optional<std::string> warm_up_failure;

  double elapsed() const override { return now_; }

  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto&, double limit, CancelToken&) override {
    limits.push_back(limit);
    now_ += limit + overshoot;
    if (warm_up_failure) return std::unexpected(OptimizerFailure{*warm_up_failure});
    cp_sat::CpSolverResponse response;
    response.set_status(cp_sat::OPTIMAL);
    response.set_wall_time(limit + overshoot);
    return response;
  }

  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) override {
    limits.push_back(request.time_limit);
    stop_ats.push_back(request.stop_at);
    max_workers.push_back(request.max_workers);
    constraints.push_back(request.model.builder.model().constraints_size());
    const Script script = solves_ < scripts.size() ? scripts[solves_] : Script{};
    ++solves_;
    const double seconds = script.seconds.value_or(request.time_limit.value_or(1.0) + overshoot);
    now_ += seconds;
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
    response.set_wall_time(seconds - outside_solver);
    return response;
  }

 private:
  double now_ = 0.0;
  std::size_t solves_ = 0;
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
      {"budget 100, none keeps every rule in time",
       100.0,
       none_in_time,
       {12.0, 45.0, 15.0, 14.0, 13.75}},
      {"budget 100, none keeps every rule: the main solve has the rest of its time",
       100.0,
       {{INFEASIBLE, std::nullopt, 1.0}, {FEASIBLE, 5000.0}, {FEASIBLE, 4000.0}},
       {12.0, 45.0, 59.0, 14.0, 13.75}},
      {"budget 100, every rule kept at once: preferences get the rest",
       100.0,
       {{FEASIBLE, std::nullopt, 0.2}},
       {12.0, 45.0, 87.55}},
      {"no budget",
       std::nullopt,
       none_in_time,
       {12.0, 30.0, std::nullopt, std::nullopt, std::nullopt}},
      {"7.5 s left: no pinned re-solve", 30.0, none_in_time, {4.5, 13.5, 4.5, 7.25}},
      {"5 s left: the preference solve has them", 20.0, none_in_time, {3.0, 9.0, 3.0, 4.75}},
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
    auto roster = optimize_roster(engine, input, plan.budget, *token, nullptr, nullptr, nullptr);
    ASSERT_TRUE(roster.has_value()) << roster.error().message();
    ASSERT_EQ(engine.limits.size(), plan.limits.size());
    for (std::size_t i = 0; i < plan.limits.size(); ++i) {
      ASSERT_EQ(engine.limits[i].has_value(), plan.limits[i].has_value()) << i;
      if (plan.limits[i]) {
        EXPECT_NEAR(*engine.limits[i], *plan.limits[i], 1e-9) << i;
      }
    }
  }
}

// A run of the 3-group school in which no roster keeps every rule in time and the elastic main
// solve reports a penalty of 5000.
std::expected<roster::RosterSolution, OptimizerRunError> run_with_penalty(
    FakeEngine& engine, std::optional<double> budget) {
  engine.scripts = {{cp_sat::UNKNOWN}, {cp_sat::FEASIBLE, 5000.0}};
  auto token = CancelToken::create();
  return optimize_roster(engine, small_school(3), budget, *token, nullptr, nullptr, nullptr);
}

TEST(OptimizeRosterTest, TimeASolveSpendsOutsideTheSolverIsLeftFromTheLaterLimits) {
  // Budget 30 with no pinned re-solve: without that time the preference solve gets 7.25 s.
  FakeEngine engine;
  engine.outside_solver = 2.0;
  auto roster = run_with_penalty(engine, 30.0);
  ASSERT_TRUE(roster.has_value());
  ASSERT_EQ(engine.limits.size(), 4u);
  // The preference model has at least the main model's rules, so at least those 2 s go.
  EXPECT_GT(*engine.limits[3], 0.0);
  EXPECT_LE(*engine.limits[3], 5.25 + 1e-9);
}

TEST(OptimizeRosterTest, HowFarTheSolverOverrunsItsLimitIsLeftFromTheLaterLimits) {
  // Budget 30 with no pinned re-solve; every solve's clock runs half a second past its limit.
  // The warm-up shows it, so the later solves leave it (the strict and main solves' planned
  // 18 s still fit, the main one getting what the strict one did not take) and the preference
  // solve gets 5.75 s instead of 7.25 s: the run ends a quarter second before the budget.
  // Every reporting solve is also stopped at that point, whatever it overruns.
  FakeEngine engine;
  engine.overshoot = 0.5;
  auto roster = run_with_penalty(engine, 30.0);
  ASSERT_TRUE(roster.has_value());
  const std::vector<double> limits = {4.5, 13.5, 4.0, 5.75};
  ASSERT_EQ(engine.limits.size(), limits.size());
  for (std::size_t i = 0; i < limits.size(); ++i) EXPECT_NEAR(*engine.limits[i], limits[i], 1e-9);
  ASSERT_EQ(engine.stop_ats.size(), 3u);
  for (const std::optional<double>& stop_at : engine.stop_ats) {
    ASSERT_TRUE(stop_at.has_value());
    EXPECT_NEAR(*stop_at, 29.75, 1e-9);
  }
  EXPECT_LE(engine.elapsed(), 29.75 + 1e-9);
}

TEST(OptimizeRosterTest, OnlyTheSearchForARosterKeepingEveryRuleRunsOnTwoWorkers) {
  FakeEngine engine;
  auto roster = run_with_penalty(engine, 100.0);
  ASSERT_TRUE(roster.has_value());
  ASSERT_GE(engine.max_workers.size(), 3u);
  EXPECT_EQ(engine.max_workers[0], 2);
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
  auto roster = optimize_roster(engine, input, 100.0, *token, nullptr, nullptr, nullptr);
  ASSERT_TRUE(roster.has_value());
  ASSERT_EQ(engine.constraints.size(), 4u);
  auto unpinned = build_model(input, true, {});
  ASSERT_TRUE(unpinned.has_value());
  EXPECT_GT(engine.constraints[2], engine.constraints[1]);  // the pinned re-solve's pins
  EXPECT_EQ(engine.constraints[3], unpinned->builder.model().constraints_size() + 1);
}

TEST(OptimizeRosterTest, WithoutABudgetNoSolveIsStopped) {
  FakeEngine engine;
  auto roster = run_with_penalty(engine, std::nullopt);
  ASSERT_TRUE(roster.has_value());
  ASSERT_FALSE(engine.stop_ats.empty());
  for (const std::optional<double>& stop_at : engine.stop_ats) EXPECT_FALSE(stop_at.has_value());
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
    auto roster = optimize_roster(engine, status_case.input, status_case.budget, *token, nullptr,
                                  nullptr, [&](const OptimizerActivityEvent& event) {
                                    activity.emplace_back(kActivityEventTags[event.index()]);
                                  });
    ASSERT_TRUE(roster.has_value());
    EXPECT_EQ(roster->metadata.status, status_case.expected);
    const bool found = status_case.expected != RosterStatus::Infeasible &&
                       status_case.expected != RosterStatus::Unknown;
    EXPECT_EQ(roster->assignments.empty(), !found);
    if (!found) {
      EXPECT_EQ(roster->metadata.elapsed_secs, engine.elapsed());
      EXPECT_TRUE(activity.empty() || activity == std::vector<std::string>{"proofFound"});
    } else {
      ASSERT_FALSE(activity.empty());
      EXPECT_EQ(activity.back(), roster->repairs.empty() ? "rosterFound" : "repairSuggested");
      EXPECT_EQ(roster->repairs.empty(), status_case.expected != RosterStatus::Incomplete);
    }
  }
}

TEST(OptimizeRosterTest, ARunCancelledBeforeItStartsSolvesNothing) {
  FakeEngine engine;
  auto token = CancelToken::create();
  token->cancel();
  std::size_t events = 0;
  auto roster = optimize_roster(
      engine, small_school(2), 100.0, *token, nullptr,
      [&](const SolutionProgressEvent&) { ++events; },
      [&](const OptimizerActivityEvent&) { ++events; });
  ASSERT_TRUE(roster.has_value());
  EXPECT_TRUE(engine.limits.empty());
  EXPECT_EQ(roster->metadata.status, roster::RosterStatus::Unknown);
  EXPECT_EQ(events, 0u);
}

TEST(OptimizeRosterTest, AStopDuringTheMainSolveKeepsItsRosterAndSkipsTheLaterSolves) {
  // The stop comes while the main solve runs; the fake solve still returns its roster.
  struct StoppingEngine final : RunEngine {
    FakeEngine inner;
    std::shared_ptr<CancelToken> token;
    double elapsed() const override { return inner.elapsed(); }
    std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
        const cp_sat::CpModelProto& model, double limit, CancelToken& run_token) override {
      return inner.solve_warm_up(model, limit, run_token);
    }
    std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
        const ElasticSolveRequest& request) override {
      token->cancel();
      return inner.solve_elastic(request);
    }
  } engine;
  engine.token = CancelToken::create();
  engine.inner.scripts = {{cp_sat::FEASIBLE, 5000.0}};
  auto roster =
      optimize_roster(engine, small_school(3), 100.0, *engine.token, nullptr, nullptr, nullptr);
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
    auto roster = optimize_roster(engine, small_school(2), 100.0, *token, nullptr, nullptr,
                                  [&](const OptimizerActivityEvent& event) {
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
