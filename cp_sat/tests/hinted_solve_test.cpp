#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/hint_completion.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/tests/model_checker.hpp"
#include "cp_sat/tests/test_models.hpp"

namespace tessaryn::cp_sat {
namespace {

using testing::find_violation;
using testing::long_running_model;
using testing::workers;

class Collector final : public engine::SolutionCallback {
 public:
  void on_solution(const CpSolverResponse& response) override { solutions.push_back(response); }
  std::vector<CpSolverResponse> solutions;
};

// A solve on two workers whose time allows next to no search: what it reports first comes
// before any. Its deadline is near, but not so near that a loaded machine lets it pass before
// the solve begins. Every solution reported holds.
CpSolverResponse solve_with_no_time_to_search(const CpModelProto& model, Collector& collector) {
  auto engine = engine::Engine::create();
  engine->set_parameters(workers(2));
  engine->set_solution_callback(&collector);
  const CpSolverResponse response =
      engine->solve(model, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
  for (const CpSolverResponse& solution : collector.solutions) {
    const auto& values = solution.solution();
    EXPECT_EQ(find_violation(model, {values.data(), static_cast<std::size_t>(values.size())}),
              std::nullopt);
  }
  return response;
}

// A hint naming every variable is reported as the first solution when the model holds for it,
// before any search has run (here the time allows none); one that breaks a rule never is.
TEST(HintedSolveTest, CompleteHintThatSolvesTheModelIsTheFirstSolution) {
  const CpModelProto unhinted = long_running_model();
  SatParameters first = workers(1);
  first.set_max_time_in_seconds(3);
  auto finder = engine::Engine::create();
  finder->set_parameters(first);
  const CpSolverResponse found =
      finder->solve(unhinted, engine::deadline_after(first, std::chrono::steady_clock::now()));
  ASSERT_TRUE(found.status() == FEASIBLE || found.status() == OPTIMAL) << found.solution_info();
  struct Case {
    const char* name;
    bool breaks_a_rule;
  };
  for (const Case hint_case : {Case{"a solution", false}, Case{"an item in two bins", true}}) {
    SCOPED_TRACE(hint_case.name);
    CpModelProto model = unhinted;
    std::vector<std::int64_t> hint(found.solution().begin(), found.solution().end());
    if (hint_case.breaks_a_rule) {
      // The first item's bins are variables 0-19: put it in one more.
      for (std::size_t var = 0; var < 20; ++var) {
        if (hint[var] == 0) {
          hint[var] = 1;
          break;
        }
      }
    }
    for (std::size_t var = 0; var < hint.size(); ++var) {
      model.mutable_solution_hint()->add_vars(static_cast<std::int32_t>(var));
      model.mutable_solution_hint()->add_values(hint[var]);
    }
    Collector collector;
    const CpSolverResponse response = solve_with_no_time_to_search(model, collector);
    if (hint_case.breaks_a_rule) continue;
    ASSERT_FALSE(collector.solutions.empty());
    const CpSolverResponse& first_solution = collector.solutions.front();
    EXPECT_EQ(std::vector<std::int64_t>(first_solution.solution().begin(),
                                        first_solution.solution().end()),
              hint);
    EXPECT_EQ(first_solution.objective_value(), found.objective_value());
    EXPECT_LE(first_solution.best_objective_bound(), found.objective_value());
    EXPECT_EQ(response.status(), FEASIBLE) << response.solution_info();
    EXPECT_LE(response.objective_value(), found.objective_value());
  }
}

// A day of three periods whose first and last are hinted busy: the middle one is a gap unless
// it is busy too, and a busy middle period is an avoided slot. Only the periods are hinted; the
// variables that measure the day (busy up to, busy from, the gap) follow from them.
struct GappedDay {
  CpModelProto model;
  std::vector<Literal> busy;
  Literal gap = 0;
};

GappedDay gapped_day(std::int64_t first_period_hint) {
  GappedDay day;
  ModelBuilder builder;
  for (int period = 0; period < 3; ++period) day.busy.push_back(builder.new_bool_var());
  std::vector<Literal> before;
  std::vector<Literal> after;
  for (int period = 0; period < 3; ++period) {
    before.push_back(builder.new_bool_var());
    after.push_back(builder.new_bool_var());
  }
  for (int period = 0; period < 3; ++period) {
    builder.add_ge(before[period], day.busy[period]);
    builder.add_ge(after[period], day.busy[period]);
    if (period > 0) builder.add_ge(before[period], before[period - 1]);
    if (period < 2) builder.add_ge(after[period], after[period + 1]);
  }
  day.gap = builder.new_bool_var();
  // gap >= before + after - busy - 1 in the middle period
  LinearExpr gap_rule = LinearExpr::from_weighted_literal(day.gap, 1);
  gap_rule.add_expr(LinearExpr::from_weighted_literal(before[1], -1));
  gap_rule.add_expr(LinearExpr::from_weighted_literal(after[1], -1));
  gap_rule.add_literal(day.busy[1]);
  builder.add_linear_constraint(std::move(gap_rule), -1, ModelBuilder::kNoUpperBound);
  // Two busy periods.
  LinearExpr busy_periods;
  for (Literal busy : day.busy) busy_periods.add_literal(busy);
  builder.add_linear_constraint(std::move(busy_periods), 2, 2);
  LinearExpr cost = LinearExpr::from_weighted_literal(day.gap, 10);
  cost.add_expr(LinearExpr::from_weighted_literal(day.busy[1], 1));
  builder.minimize(std::move(cost));
  builder.add_hint(day.busy[0], first_period_hint);
  builder.add_hint(day.busy[2], 1);
  day.model = builder.model();
  return day;
}

// A hint of the decisions alone is completed and reported as the first solution before any
// search (the time allows none); a hint that breaks a row or a domain is not.
TEST(HintedSolveTest, HintOfTheDecisionsIsCompletedIntoTheFirstSolution) {
  struct Case {
    const char* name;
    std::int64_t first_period_hint;
    bool completes;
  };
  for (const Case hint_case : {Case{"the decisions of a day with a gap", 1, true},
                               Case{"a value outside its domain", 2, false}}) {
    SCOPED_TRACE(hint_case.name);
    const GappedDay day = gapped_day(hint_case.first_period_hint);
    Collector collector;
    const CpSolverResponse response = solve_with_no_time_to_search(day.model, collector);
    if (!hint_case.completes) continue;
    ASSERT_FALSE(collector.solutions.empty());
    const CpSolverResponse& first = collector.solutions.front();
    // The hinted periods stay busy, the middle one stays free and its gap is paid.
    EXPECT_EQ(first.solution(day.busy[0]), 1);
    EXPECT_EQ(first.solution(day.busy[1]), 0);
    EXPECT_EQ(first.solution(day.busy[2]), 1);
    EXPECT_EQ(first.solution(day.gap), 1);
    EXPECT_EQ(first.objective_value(), 10);
    // The hint is no rule: the search may leave it for the day without a gap.
    EXPECT_TRUE(response.status() == FEASIBLE || response.status() == OPTIMAL)
        << response.solution_info();
    EXPECT_LE(response.objective_value(), 10);
  }
}

// A whole hint whose measures sit above what its decisions need (busy from every period and a
// gap, with the first two periods busy) is reported at its own cost: no gap.
TEST(HintedSolveTest, WholeHintIsReportedAtItsOwnCost) {
  GappedDay day = gapped_day(1);
  CpModelProto& model = day.model;
  model.clear_solution_hint();
  for (int var = 0; var < model.variables_size(); ++var) {
    model.mutable_solution_hint()->add_vars(var);
    model.mutable_solution_hint()->add_values(var == day.busy[2] ? 0 : 1);
  }
  Collector collector;
  solve_with_no_time_to_search(model, collector);
  ASSERT_FALSE(collector.solutions.empty());
  const CpSolverResponse& first = collector.solutions.front();
  EXPECT_EQ(first.solution(day.busy[0]), 1);
  EXPECT_EQ(first.solution(day.busy[1]), 1);
  EXPECT_EQ(first.solution(day.gap), 0);
  // The busy middle period's avoided slot, and no gap.
  EXPECT_EQ(first.objective_value(), 1);
}

// A hint that breaks a row once its rows have followed is no first solution: here the
// completion of a hint of all three periods busy breaks the rule of two busy periods.
TEST(HintedSolveTest, HintThatBreaksARowIsNotCompleted) {
  GappedDay day = gapped_day(1);
  day.model.mutable_solution_hint()->add_vars(day.busy[1]);
  day.model.mutable_solution_hint()->add_values(1);
  const engine::LinearRows rows(day.model);
  EXPECT_EQ(engine::completed_hint(day.model, rows, nullptr), std::nullopt);
}

}  // namespace
}  // namespace tessaryn::cp_sat
