/*
 * Builds the model of a small school, solves it directly and checks the raw variable values
 * against the model's constraints, the hard rules and the reported objective. The shortfall
 * relaxations then show whether lessons were left out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"
#include "optimizer/tests/hard_rules.hpp"
#include "optimizer/tests/model_test_support.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

struct Solved {
  TimetableModel model;
  cp_sat::CpSolverResponse response;
};

Solved solve(const OptimizerInput& input) {
  auto model = build_model(input, true, {});
  EXPECT_TRUE(model.has_value());
  // A copy, so the model keeps its two objectives apart while the solver minimizes their sum in
  // one solve.
  cp_sat::LinearExpr objective = model->penalty_objective;
  objective.add_expr(model->preference_objective);
  model->builder.minimize(std::move(objective));
  cp_sat::CpSolverResponse response =
      cp_sat::CpSatSession().solve(model->builder.model(), solver_parameters(3.0)).value();
  return {std::move(*model), std::move(response)};
}

TEST(SmallSchoolSolveTest, RostersThroughClaspKeepEveryHardRule) {
  // A school that fits, and one with more lessons than its teachers can give.
  for (const auto& [input, expect_shortfall] :
       {std::pair{small_school(3), false}, std::pair{small_school(4, 7), true}}) {
    SCOPED_TRACE(input.class_groups.size());
    Solved solved = solve(input);
    // FEASIBLE is enough, since a solve that stops before proving optimality still gives a full
    // assignment to check.
    ASSERT_TRUE(solved.response.status() == cp_sat::OPTIMAL ||
                solved.response.status() == cp_sat::FEASIBLE)
        << solved.response.solution_info();
    const std::vector<std::int64_t> values(solved.response.solution().begin(),
                                           solved.response.solution().end());
    const auto violation = cp_sat::testing::find_violation(solved.model.builder.model(), values);
    EXPECT_FALSE(violation.has_value()) << *violation;
    EXPECT_TRUE(broken_hard_rules(input, solved.model.vars, values).empty());
    EXPECT_EQ(
        static_cast<double>(cp_sat::testing::objective_sum(solved.model.builder.model(), values)),
        solved.response.objective_value());

    std::int64_t missing = 0;
    for (const Relaxation* shortfall : relaxations_of_kind(solved.model, 3)) {
      // The literal is used as an index into values, so it must be a plain variable: CP-SAT writes
      // a negated one as a negative number.
      missing += values[static_cast<std::size_t>(shortfall->literal())];
    }
    // Checked both ways: the school that fits must drop nothing, and the overfull one must show a
    // shortfall.
    EXPECT_EQ(missing > 0, expect_shortfall);
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
