// A neighbourhood's solution laid over a later best solution: the variables it changed take
// their new values there, only when every rule still holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/solution_merge.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "cp_sat/tests/model_checker.hpp"

namespace tessaryn::cp_sat {
namespace {

using Values = std::vector<std::int64_t>;

// Two groups of two lessons, at most one of each group placed (the second through a negated
// literal), and a weighted count across both: 2 x0 + x1 + x2 + 3 x3 <= 5; x4 free beside them.
CpModelProto two_groups() {
  ModelBuilder builder;
  std::vector<Literal> x;
  for (int i = 0; i < 5; ++i) x.push_back(builder.new_bool_var());
  builder.add_constraint(AtMostOne{{x[0], x[1]}});
  builder.add_constraint(AtMostOne{{~x[2], ~x[3]}});
  LinearExpr weighted = LinearExpr::from_weighted_literal(x[0], 2);
  weighted.add_literal(x[1]);
  weighted.add_literal(x[2]);
  weighted.add_expr(LinearExpr::from_weighted_literal(x[3], 3));
  builder.add_linear_constraint(std::move(weighted), ModelBuilder::kNoLowerBound, 5);
  return builder.model();
}

std::optional<Values> lay_over(const CpModelProto& model, const Values& drawn_from,
                               const Values& best, const Values& found) {
  const engine::LinearRows rows(model);
  return engine::lay_over(rows, best, engine::changed_variables(drawn_from, found), found);
}

TEST(SolutionMergeTest, ChangesLaidOverTheBestWhereEveryRuleHolds) {
  const CpModelProto model = two_groups();
  const Values drawn_from = {0, 0, 1, 0, 0};
  const Values best = {1, 0, 1, 0, 0};  // another round placed x0
  struct Case {
    const char* name;
    Values found;
    std::optional<Values> merged;
  };
  const Case cases[] = {
      {"a change of its own beside the other's", {0, 0, 1, 0, 1}, Values{1, 0, 1, 0, 1}},
      {"nothing changed", {0, 0, 1, 0, 0}, best},
      {"the same group as the other's change", {0, 1, 1, 0, 0}, std::nullopt},
      {"a row both changes reach, still held", {0, 0, 0, 1, 0}, Values{1, 0, 0, 1, 0}},
      {"a row both changes reach, broken", {0, 0, 1, 1, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lay_over(model, drawn_from, best, c.found), c.merged);
  }
}

// Over every triple of solutions of the model: a merge is offered exactly when the merged
// assignment keeps every rule.
TEST(SolutionMergeTest, MergesExactlyWhenTheModelHolds) {
  const CpModelProto model = two_groups();
  std::vector<Values> solutions;
  for (int bits = 0; bits < 32; ++bits) {
    Values values;
    for (int i = 0; i < 5; ++i) values.push_back((bits >> i) & 1);
    if (!testing::find_violation(model, values)) solutions.push_back(values);
  }
  ASSERT_GT(solutions.size(), 4u);
  for (const Values& drawn_from : solutions) {
    for (const Values& best : solutions) {
      for (const Values& found : solutions) {
        Values merged = best;
        for (std::size_t var = 0; var < found.size(); ++var) {
          if (found[var] != drawn_from[var]) merged[var] = found[var];
        }
        const bool holds = !testing::find_violation(model, merged);
        EXPECT_EQ(lay_over(model, drawn_from, best, found),
                  holds ? std::optional<Values>(merged) : std::nullopt);
      }
    }
  }
}

}  // namespace
}  // namespace tessaryn::cp_sat
