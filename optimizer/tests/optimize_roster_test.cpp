#include "optimizer/src/run/optimize_roster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// A clock that moves only when a solve "takes" time, and a solver that really solves (briefly)
// but reports the scripted status and objective.
class FakeEngine final : public RunEngine {
 public:
  struct Script {
    std::optional<cp_sat::CpSolverStatus> status;
    std::optional<double> objective;
  };

  std::vector<Script> scripts;                // one per reporting solve, in order
  std::vector<std::optional<double>> limits;  // warm-up first

  double elapsed() const override { return now_; }

  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto&, double limit, CancelToken&) override {
    limits.push_back(limit);
    now_ += limit;
    cp_sat::CpSolverResponse response;
    response.set_status(cp_sat::OPTIMAL);
    return response;
  }

  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) override {
    limits.push_back(request.time_limit);
    const Script script = solves_ < scripts.size() ? scripts[solves_] : Script{};
    ++solves_;
    now_ += request.time_limit.value_or(1.0);
    if (script.status && *script.status != cp_sat::OPTIMAL && *script.status != cp_sat::FEASIBLE) {
      cp_sat::CpSolverResponse response;
      response.set_status(*script.status);
      return response;
    }
    cp_sat::CpSolverResponse response =
        cp_sat::CpSatSession().solve(request.model.builder.model(), solver_parameters(2.0));
    if (script.status) response.set_status(*script.status);
    if (script.objective) response.set_objective_value(*script.objective);
    return response;
  }

 private:
  double now_ = 0.0;
  std::size_t solves_ = 0;
};

struct PlanCase {
  std::string name;
  std::optional<double> budget;
  std::vector<std::optional<double>> limits;
};

TEST(OptimizeRosterTest, TimePlanOfTheFourSolves) {
  // The main solve reports a penalty of 5000 and the pinned one 4000, so every gate but time
  // and cancellation is open.
  const std::vector<PlanCase> cases = {
      {"budget 4: warm-up and main only", 4.0, {2.0, 5.0}},
      {"budget 100", 100.0, {12.0, 60.0, 14.0, 14.0}},
      {"no budget", std::nullopt, {12.0, std::nullopt, std::nullopt, std::nullopt}},
      {"7.5 s left: no pinned re-solve", 30.0, {4.5, 18.0, 7.5}},
      {"5 s left: no preference solve", 20.0, {3.0, 12.0}},
  };
  const OptimizerInput input = small_school(3);
  for (const PlanCase& plan : cases) {
    SCOPED_TRACE(plan.name);
    FakeEngine engine;
    engine.scripts = {{cp_sat::FEASIBLE, 5000.0}, {cp_sat::FEASIBLE, 4000.0}};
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

TEST(OptimizeRosterTest, StatusOfTheResult) {
  struct StatusCase {
    std::string name;
    OptimizerInput input;
    cp_sat::CpSolverStatus main_status;
    roster::RosterStatus expected;
  };
  const std::vector<StatusCase> cases = {
      {"infeasible", small_school(2), cp_sat::INFEASIBLE, roster::RosterStatus::Infeasible},
      {"unknown", small_school(2), cp_sat::UNKNOWN, roster::RosterStatus::Unknown},
      {"model invalid", small_school(2), cp_sat::MODEL_INVALID, roster::RosterStatus::Unknown},
      {"optimal", small_school(2), cp_sat::OPTIMAL, roster::RosterStatus::Optimal},
      {"feasible", small_school(2), cp_sat::FEASIBLE, roster::RosterStatus::Feasible},
      {"with repairs", small_school(4, 7), cp_sat::FEASIBLE, roster::RosterStatus::Incomplete},
  };
  for (const StatusCase& status_case : cases) {
    SCOPED_TRACE(status_case.name);
    FakeEngine engine;
    engine.scripts = {{status_case.main_status, std::nullopt}};
    std::vector<std::string> activity;
    auto token = CancelToken::create();
    auto roster = optimize_roster(engine, status_case.input, 4.0, *token, nullptr, nullptr,
                                  [&](const OptimizerActivityEvent& event) {
                                    activity.emplace_back(kActivityEventTags[event.index()]);
                                  });
    ASSERT_TRUE(roster.has_value());
    EXPECT_EQ(roster->metadata.status, status_case.expected);
    const bool found =
        status_case.main_status == cp_sat::OPTIMAL || status_case.main_status == cp_sat::FEASIBLE;
    EXPECT_EQ(roster->assignments.empty(), !found);
    if (!found) {
      EXPECT_EQ(roster->metadata.elapsed_secs, engine.elapsed());
      EXPECT_TRUE(activity.empty() || activity == std::vector<std::string>{"proofFound"});
    } else {
      ASSERT_FALSE(activity.empty());
      EXPECT_EQ(activity.back(), roster->repairs.empty() ? "rosterFound" : "repairSuggested");
      EXPECT_EQ(roster->repairs.empty(), status_case.expected != roster::RosterStatus::Incomplete);
    }
  }
}

TEST(OptimizeRosterTest, ACancelledRunSkipsWarmUpAndLaterSolves) {
  FakeEngine engine;
  auto token = CancelToken::create();
  token->cancel();
  auto roster = optimize_roster(engine, small_school(2), 100.0, *token, nullptr, nullptr, nullptr);
  ASSERT_TRUE(roster.has_value());
  ASSERT_EQ(engine.limits.size(), 1u);
  EXPECT_EQ(engine.limits[0], 60.0);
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
