// A solution's measures taken to their least: on the shapes the timetable models measure with,
// the least the rows allow for the decisions, found by enumerating every value of the measures.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "cp_sat/tests/model_checker.hpp"

namespace tessaryn::cp_sat {
namespace {

using testing::find_violation;
using testing::objective_sum;

LinearExpr sum_of(const std::vector<Literal>& literals) {
  LinearExpr sum;
  for (Literal literal : literals) sum.add_literal(literal);
  return sum;
}

// A model whose decisions are fixed and whose measures are free: `measures` are the variables
// the case builds on top of the decisions.
struct Shape {
  // Printed as the trace when a check fails, so the failing shape can be told from the others in
  // the loop.
  const char* name;
  // Fills a fresh builder and must append every free variable it adds to `measures`. The
  // enumeration holds any variable not listed there at its domain's lower bound, so a forgotten
  // one would never be tried at its other values.
  std::function<void(ModelBuilder&, std::vector<Literal>& measures)> build;
};

// Decisions fixed at `values`: variables with the one-value domain.
std::vector<Literal> fixed_decisions(ModelBuilder& builder, const std::vector<int>& values) {
  std::vector<Literal> decisions;
  for (int value : values) {
    decisions.push_back(builder.new_bool_var());
    // A domain is stored as a lower and an upper bound. Overwriting both with the same value
    // leaves the variable one choice, which also makes the lower bound the decision's value when
    // the test fills its starting assignment.
    auto* domain = builder.mutable_model().mutable_variables(decisions.back())->mutable_domain();
    domain->Set(0, value);
    domain->Set(1, value);
  }
  return decisions;
}

// The gap rule of a run of periods: before and after indicators, a gap at each interior period
// that is idle between busy ones.
void gap_run(ModelBuilder& builder, const std::vector<int>& busy, std::int64_t weight,
             LinearExpr& objective, std::vector<Literal>& measures) {
  // The rows only push the indicators up: nothing forces one back to 0 when it is not needed, and
  // that slack is what the lowering has to remove. For busy = {1, 0, 0, 1, 0, 1} every least
  // before and after is 1, so the idle periods 1, 2 and 4 each need a gap and the least cost is 3
  // * 750 = 2250, against 3000 with all four interior gaps set.
  const std::vector<Literal> x = fixed_decisions(builder, busy);
  const std::size_t n = x.size();
  std::vector<Literal> before(n);
  std::vector<Literal> after(n);
  for (std::size_t i = 0; i < n; ++i) {
    before[i] = builder.new_bool_var();
    builder.add_ge(before[i], x[i]);
    if (i > 0) builder.add_ge(before[i], before[i - 1]);
  }
  // Runs from the last period down because each row refers to after[i + 1], which must already
  // exist. The decrement sits in the condition so that the unsigned index stops after 0 instead of
  // wrapping.
  for (std::size_t i = n; i-- > 0;) {
    after[i] = builder.new_bool_var();
    builder.add_ge(after[i], x[i]);
    if (i + 1 < n) builder.add_ge(after[i], after[i + 1]);
  }
  measures.insert(measures.end(), before.begin(), before.end());
  measures.insert(measures.end(), after.begin(), after.end());
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Literal gap = builder.new_bool_var();
    // gap - before - after + busy >= -1. With before = after = 1 an idle period gives gap >= 1 and
    // a busy one gap >= 0; if either indicator is 0 the row asks nothing of the gap.
    LinearExpr rule = LinearExpr::from_weighted_literal(gap, 1);
    rule.add_expr(LinearExpr::from_weighted_literal(before[i], -1));
    rule.add_expr(LinearExpr::from_weighted_literal(after[i], -1));
    rule.add_literal(x[i]);
    builder.add_linear_constraint(std::move(rule), -1, ModelBuilder::kNoUpperBound);
    objective.add_expr(LinearExpr::from_weighted_literal(gap, weight));
    measures.push_back(gap);
  }
}

// Each case must allow a solution dearer than its least one, since the test asserts that
// difference before it lowers anything.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> cases = {
      {"gaps of a day with idle periods inside",
       [](ModelBuilder& builder, std::vector<Literal>& measures) {
         LinearExpr objective;
         gap_run(builder, {1, 0, 0, 1, 0, 1}, 750, objective, measures);
         builder.minimize(std::move(objective));
       }},
      {"gaps of a day busy at one period only",
       [](ModelBuilder& builder, std::vector<Literal>& measures) {
         LinearExpr objective;
         // Before is needed only from period 2 on and after only up to period 2, so no idle period
         // needs both and the least cost is 0.
         gap_run(builder, {0, 0, 1, 0, 0}, 750, objective, measures);
         builder.minimize(std::move(objective));
       }},
      {"busiest day of a teacher and a Blocked slot in use",
       [](ModelBuilder& builder, std::vector<Literal>& measures) {
         const std::vector<std::vector<int>> days = {{1, 1, 0}, {1, 0, 1}, {0, 0, 0}};
         const Literal most = builder.new_int_var(3);
         measures.push_back(most);
         std::vector<Literal> monday;
         for (const std::vector<int>& day : days) {
           const std::vector<Literal> busy = fixed_decisions(builder, day);
           // Keeps the first day's decisions only; the blocked slot below is tied to these and not
           // to the other days.
           if (monday.empty()) monday = busy;
           LinearExpr load = sum_of(busy);
           load.add_expr(LinearExpr::from_weighted_literal(most, -1));
           // load - most <= 0 for each day, so `most` is at least the largest load. The loads are
           // 2, 2 and 0, which gives 2 * 775, plus 40000 for the blocked slot that a busy Monday
           // period forces: 41550 at least.
           builder.add_linear_constraint(std::move(load), ModelBuilder::kNoLowerBound, 0);
         }
         const Literal blocked = builder.new_bool_var();
         measures.push_back(blocked);
         for (Literal literal : monday) builder.add_le(literal, blocked);
         LinearExpr objective = LinearExpr::from_weighted_literal(most, 775);
         objective.add_expr(LinearExpr::from_weighted_literal(blocked, 40000));
         builder.minimize(std::move(objective));
       }},
      {"days present and the free days between blocks",
       [](ModelBuilder& builder, std::vector<Literal>& measures) {
         // Lessons on Monday and Wednesday (two periods each day), two blocks wanting a day
         // apart: Tuesday free keeps the wish, unless its presence is left on.
         const std::vector<std::vector<int>> days = {{1, 0}, {0, 0}, {0, 1}};
         std::vector<Literal> present;
         for (const std::vector<int>& day : days) {
           present.push_back(builder.new_bool_var());
           measures.push_back(present.back());
           LinearExpr taught = sum_of(fixed_decisions(builder, day));
           // The factor 2 is the number of periods in a day: one presence variable then covers a
           // fully taught day, and a single lesson is enough to force it to 1.
           taught.add_expr(LinearExpr::from_weighted_literal(present.back(), -2));
           builder.add_linear_constraint(std::move(taught), ModelBuilder::kNoLowerBound, 0);
         }
         const Literal violated = builder.new_bool_var();
         measures.push_back(violated);
         for (std::size_t start = 0; start + 2 <= present.size(); ++start) {
           // Two neighbouring days both present force `violated` to 1. Left on, Tuesday's presence
           // gives 1 + 1 - violated <= 1 and a cost of 500, so `violated` can reach 0 only once
           // that presence has come down.
           LinearExpr window = sum_of({present[start], present[start + 1]});
           window.add_expr(LinearExpr::from_weighted_literal(violated, -1));
           builder.add_linear_constraint(std::move(window), ModelBuilder::kNoLowerBound, 1);
         }
         builder.minimize(LinearExpr::from_weighted_literal(violated, 500));
       }},
      {"room double booking, seat shortage and a shortfall",
       [](ModelBuilder& builder, std::vector<Literal>& measures) {
         const Literal excess = builder.new_int_var(2);
         LinearExpr booked = sum_of(fixed_decisions(builder, {1, 1, 0}));
         booked.add_expr(LinearExpr::from_weighted_literal(excess, -1));
         // Two bookings against a limit of one: 2 - excess <= 1, so the excess is at least 1.
         builder.add_linear_constraint(std::move(booked), ModelBuilder::kNoLowerBound, 1);
         const Literal missing = builder.new_int_var(3);
         LinearExpr placed = sum_of(fixed_decisions(builder, {1, 0, 1}));
         placed.add_literal(missing);
         // An equality, so `missing` has the single value 3 - 2 = 1 and cannot be lowered. The
         // room between the dearest and the least solution comes from `excess` alone; the least is
         // 20000 + 200000.
         builder.add_linear_constraint(std::move(placed), 3, 3);
         measures = {excess, missing};
         LinearExpr objective = LinearExpr::from_weighted_literal(excess, 20000);
         objective.add_expr(LinearExpr::from_weighted_literal(missing, 200000));
         builder.minimize(std::move(objective));
       }},
  };
  return cases;
}

// Every assignment of the measures within their domains, the decisions as they are.
template <class Visit>
void for_each_measure_assignment(const CpModelProto& model, const std::vector<Literal>& measures,
                                 std::vector<std::int64_t> values, Visit visit) {
  // `values` is a copy, so the caller's vector is untouched. Only the measures' entries are reset;
  // the decisions keep what was passed in.
  for (Literal measure : measures) {
    values[static_cast<std::size_t>(measure)] = model.variables(measure).domain(0);
  }
  // Counts like an odometer whose first measure turns fastest: two 0-1 measures give 00, 10, 01,
  // 11. A measure at its upper bound returns to its lower one and carries into the next. The
  // visits multiply with the domain sizes, 2^16 for the sixteen measures of the first shape, so
  // new shapes must stay small.
  for (;;) {
    visit(values);
    std::size_t i = 0;
    while (i < measures.size()) {
      auto& value = values[static_cast<std::size_t>(measures[i])];
      if (value < model.variables(measures[i]).domain(1)) {
        ++value;
        break;
      }
      value = model.variables(measures[i]).domain(0);
      ++i;
    }
    // The carry ran past the last measure, so every combination has been visited. With no measures
    // this ends after one visit.
    if (i == measures.size()) return;
  }
}

// Finds both ends by brute force, then starts the lowering from the dearest solution and expects
// it to arrive at the least cost while still breaking no rule. Only costs are compared, so several
// solutions sharing the least cost are equally good.
TEST(LeastMeasuresTest, TheTimetableShapesReachTheLeastTheRulesAllow) {
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    ModelBuilder builder;
    std::vector<Literal> measures;
    shape.build(builder, measures);
    const CpModelProto& model = builder.model();
    // The dearest solution the decisions allow is where the lowering starts; the cheapest is
    // where it must end.
    std::vector<std::int64_t> values;
    for (const IntegerVariableProto& variable : model.variables()) {
      values.push_back(variable.domain(0));
    }
    std::optional<std::vector<std::int64_t>> dearest;
    std::optional<testing::Int128> least;
    for_each_measure_assignment(model, measures, values, [&](const auto& assignment) {
      // A returned violation means the assignment breaks the model, so it counts for neither end.
      if (find_violation(model, assignment)) return;
      const testing::Int128 cost = objective_sum(model, assignment);
      if (!dearest || cost > objective_sum(model, *dearest)) dearest = assignment;
      if (!least || cost < *least) least = cost;
    });
    ASSERT_TRUE(dearest && least);
    // Without a strict difference the lowering would have nothing to do and the checks below would
    // prove little.
    ASSERT_GT(objective_sum(model, *dearest), *least);
    values = *dearest;

    const engine::LinearRows rows(model, nullptr, engine::ObjectiveRow::kLast);
    const engine::LeastMeasures lowering(model, rows);
    ASSERT_TRUE(lowering.usable());
    EXPECT_TRUE(lowering.apply(values));
    EXPECT_EQ(find_violation(model, values), std::nullopt);
    // These costs are far below 2^53, so the conversion to double is exact and the comparison
    // loses nothing.
    EXPECT_EQ(static_cast<double>(objective_sum(model, values)), static_cast<double>(*least));
  }
}

// The objective's own bound is a rule the lowering cannot see: such a model is left alone.
TEST(LeastMeasuresTest, ABoundedObjectiveLeavesTheSolutionAsItIs) {
  ModelBuilder builder;
  const Literal x = builder.new_bool_var();
  builder.minimize(LinearExpr::from_weighted_literal(x, 1));
  CpModelProto model = builder.model();
  // The two entries are the bounds of the range [1, 1], so the cost must be exactly 1 and x = 1 is
  // the only solution. No linear constraint says so: judged by the constraints alone, x could drop
  // to 0.
  model.mutable_objective()->add_domain(1);
  model.mutable_objective()->add_domain(1);
  const engine::LinearRows rows(model, nullptr, engine::ObjectiveRow::kLast);
  const engine::LeastMeasures lowering(model, rows);
  std::vector<std::int64_t> values = {1};
  EXPECT_FALSE(lowering.usable());
  // Calling apply although the lowering is not usable is deliberate: it must report false and
  // leave the values unchanged.
  EXPECT_FALSE(lowering.apply(values));
  EXPECT_EQ(values, std::vector<std::int64_t>{1});
}

}  // namespace
}  // namespace tessaryn::cp_sat
