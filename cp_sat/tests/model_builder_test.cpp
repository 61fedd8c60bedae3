/*
 * Pins down exactly what the model builder writes into the CP-SAT model protos, and the arithmetic
 * of literals and linear expressions beneath it. Literals are plain integers, with a negated one
 * encoded as a negative number; expressions gather weighted literals plus a constant; the builder
 * turns them into stored constraints, objective and hints. Tests read the stored fields back
 * through the `list` overloads and compare whole vectors, so term order, duplicates and zero
 * coefficients count as much as the values.
 */
#include "cp_sat/src/model/model_builder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tessaryn::cp_sat {
namespace {

// Copies a repeated field into a vector of 64-bit values, so that 32-bit indices and 64-bit
// coefficients compare against one expected type.
template <class Field>
std::vector<std::int64_t> list(const Field& field) {
  // The braces pick the vector's range constructor, as iterators do not convert to a 64-bit
  // element.
  return {field.begin(), field.end()};
}

// For an argument that is already a span, this non-template overload wins over the template above.
std::vector<std::int64_t> list(std::span<const std::int32_t> values) {
  return {values.begin(), values.end()};
}

std::vector<std::int64_t> list(std::span<const std::int64_t> values) {
  return {values.begin(), values.end()};
}

// Boolean and integer variables draw from one counter, so an integer variable in between shifts
// the next Boolean to 3. The argument 4 is the inclusive upper bound of a domain starting at 0.
TEST(ModelBuilderTest, VariablesAreNumberedInCallOrder) {
  ModelBuilder builder;
  EXPECT_EQ(builder.new_bool_var(), 0);
  EXPECT_EQ(builder.new_bool_var(), 1);
  EXPECT_EQ(builder.new_int_var(4), 2);
  EXPECT_EQ(builder.new_bool_var(), 3);
  const CpModelProto& model = builder.model();
  EXPECT_EQ(list(model.variables(1).domain()), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(list(model.variables(2).domain()), (std::vector<std::int64_t>{0, 4}));
  EXPECT_TRUE(model.variables(2).name().empty());
}

// Negating index 0 gives -1, not 0, which keeps the two literals of the first variable distinct.
// Variable 0 at value 0 therefore reads as 1 through literal -1.
TEST(LiteralTest, NegationReadsAsOneMinusTheValue) {
  const std::vector<std::int64_t> zero = {0};
  const std::vector<std::int64_t> one = {1};
  EXPECT_EQ(negated(0), -1);
  EXPECT_EQ(literal_value(-1, zero), 1);
  EXPECT_FALSE(literal_is_true(-1, one));
  EXPECT_TRUE(literal_is_true(0, one));
  // A plain literal returns the variable's value as it is, here 3, without reducing it to 0 or 1.
  const std::vector<std::int64_t> count = {0, 3};
  EXPECT_EQ(literal_value(1, count), 3);
}

// The negated literal also reads 0 here, not 1 - 0 = 1: a missing value makes both literals false.
TEST(LiteralTest, IndexBeyondTheValuesReadsAsFalse) {
  const std::vector<std::int64_t> none;
  EXPECT_EQ(literal_value(2, none), 0);
  EXPECT_EQ(literal_value(negated(2), none), 0);
  EXPECT_FALSE(literal_is_true(2, none));
  EXPECT_FALSE(literal_is_true(negated(2), none));
}

// 5 * (1 - x3) = 5 - 5 x3, so the stored variable is always the plain index and the sign sits in
// the coefficient.
TEST(LinearExprTest, WeightedNegatedLiteralMovesTheWeightIntoTheConstant) {
  const LinearExpr expr = LinearExpr::from_weighted_literal(negated(3), 5);
  EXPECT_EQ(list(expr.vars()), (std::vector<std::int64_t>{3}));
  EXPECT_EQ(list(expr.coeffs()), (std::vector<std::int64_t>{-5}));
  EXPECT_EQ(expr.constant(), 5);
}

// Repeated variables stay separate terms and a zero weight keeps its term. The constant 1 comes
// from not x4 = 1 - x4.
TEST(LinearExprTest, TermsAreNeverMerged) {
  LinearExpr expr;
  expr.add_literal(2);
  expr.add_literal(2);
  expr.add_literal(negated(4));
  expr.add_expr(LinearExpr::from_weighted_literal(1, 0));
  EXPECT_EQ(list(expr.vars()), (std::vector<std::int64_t>{2, 2, 4, 1}));
  EXPECT_EQ(list(expr.coeffs()), (std::vector<std::int64_t>{1, 1, -1, 0}));
  EXPECT_EQ(expr.constant(), 1);
}

// Terms may be reordered when the argument is longer: x9 was there first yet ends last. With equal
// lengths the receiver's own terms stay in front.
TEST(LinearExprTest, AddExprPutsTheLongerTermListFirst) {
  LinearExpr shorter = LinearExpr::from_weighted_literal(9, 1);
  LinearExpr longer;
  for (Literal x : {1, 2, 3, 4, 5, 6}) longer.add_literal(x);  // beyond the inline terms
  shorter.add_expr(longer);
  EXPECT_EQ(list(shorter.vars()), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 9}));

  LinearExpr equal = LinearExpr::from_weighted_literal(7, 2);
  equal.add_expr(LinearExpr::from_weighted_literal(8, 3));
  EXPECT_EQ(list(equal.vars()), (std::vector<std::int64_t>{7, 8}));
  EXPECT_EQ(list(equal.coeffs()), (std::vector<std::int64_t>{2, 3}));
}

// From 2 - 2 x0 + x1, negation gives -2 + 2 x0 - x1 and scaling by 3 gives 6 - 6 x0 + 3 x1: the
// constant follows the coefficients.
TEST(LinearExprTest, NegAndScaleKeepTheTermOrder) {
  LinearExpr expr = LinearExpr::from_weighted_literal(negated(0), 2);  // 2 - 2 x0
  expr.add_literal(1);
  const LinearExpr negative = LinearExpr::neg(expr);
  EXPECT_EQ(list(negative.coeffs()), (std::vector<std::int64_t>{2, -1}));
  EXPECT_EQ(negative.constant(), -2);
  const LinearExpr scaled = LinearExpr::scale(expr, 3);
  EXPECT_EQ(list(scaled.vars()), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(list(scaled.coeffs()), (std::vector<std::int64_t>{-6, 3}));
  EXPECT_EQ(scaled.constant(), 6);
}

// One row of the table: the expression's constant, the bounds passed in, and the bounds expected
// in the proto once the constant has been subtracted.
struct BoundsCase {
  std::int64_t constant;
  std::int64_t lo;
  std::int64_t hi;
  std::int64_t stored_lo;
  std::int64_t stored_hi;
};

// lo <= x0 + c <= hi is stored as lo - c <= x0 <= hi - c. In the first case 10 - 2 = 8, while
// INT64_MIN stands for no bound and stays put. In the last two, a finite bound whose shift would
// overflow is clamped to the end of the range instead of wrapping round.
TEST(ModelBuilderTest, ConstantMovesIntoTheBoundsWithSaturation) {
  const BoundsCase cases[] = {
      {2, INT64_MIN, 10, INT64_MIN, 8},
      {2, 0, INT64_MAX, -2, INT64_MAX},
      {5, INT64_MIN + 1, 0, INT64_MIN, -5},  // lo - constant below the range
      {-5, 0, INT64_MAX - 1, 5, INT64_MAX},  // hi - constant above the range
  };
  for (const BoundsCase& c : cases) {
    ModelBuilder builder;
    LinearExpr expr = LinearExpr::from_weighted_literal(builder.new_bool_var(), 1);
    // Adds c * (1 - x0) = c - c x0; the next term, c x0, cancels the variable part and leaves x0 +
    // c.
    expr.add_expr(LinearExpr::scale(LinearExpr::from_weighted_literal(negated(0), 1), c.constant));
    expr.add_expr(
        LinearExpr::from_weighted_literal(0, c.constant));  // terms cancel, constant stays
    const std::int64_t index = builder.add_linear_constraint(std::move(expr), c.lo, c.hi);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list(builder.model().constraints(0).linear().domain()),
              (std::vector<std::int64_t>{c.stored_lo, c.stored_hi}))
        << "constant " << c.constant;
  }
}

// 1 - x >= y becomes -x - y >= -1, the literal's constant having moved to the bound; x <= y
// becomes x - y <= 0. The open side holds the extreme 64-bit value, and each call returns the
// index of its constraint.
TEST(ModelBuilderTest, AddGeOfANegatedLiteral) {
  ModelBuilder builder;
  const Literal x = builder.new_bool_var();
  const Literal y = builder.new_bool_var();
  EXPECT_EQ(builder.add_ge(negated(x), y), 0);
  EXPECT_EQ(builder.add_le(x, y), 1);
  const LinearConstraintProto& ge = builder.model().constraints(0).linear();
  EXPECT_EQ(list(ge.vars()), (std::vector<std::int64_t>{x, y}));
  EXPECT_EQ(list(ge.coeffs()), (std::vector<std::int64_t>{-1, -1}));
  EXPECT_EQ(list(ge.domain()), (std::vector<std::int64_t>{-1, INT64_MAX}));
  const LinearConstraintProto& le = builder.model().constraints(1).linear();
  EXPECT_EQ(list(le.coeffs()), (std::vector<std::int64_t>{1, -1}));
  EXPECT_EQ(list(le.domain()), (std::vector<std::int64_t>{INT64_MIN, 0}));
}

// The literal a given twice is stored twice and in place, and not b is stored as -2.
TEST(ModelBuilderTest, AtMostOneKeepsItsLiteralsAndNothingElse) {
  ModelBuilder builder;
  const Literal a = builder.new_bool_var();
  const Literal b = builder.new_bool_var();
  EXPECT_EQ(builder.add_constraint(AtMostOne{{a, negated(b), a}}), 0);
  const ConstraintProto& constraint = builder.model().constraints(0);
  EXPECT_EQ(list(constraint.at_most_one().literals()), (std::vector<std::int64_t>{0, -2, 0}));
  EXPECT_TRUE(constraint.name().empty());
  EXPECT_TRUE(constraint.enforcement_literal().empty());
}

// 3 * (1 - x1) gives coefficient -3 and offset 3. The earlier term 4 x0 must vanish entirely,
// since leftover terms would add to the new objective.
TEST(ModelBuilderTest, SecondMinimizeReplacesTheFirst) {
  ModelBuilder builder;
  builder.minimize(LinearExpr::from_weighted_literal(builder.new_bool_var(), 4));
  builder.minimize(LinearExpr::from_weighted_literal(negated(builder.new_bool_var()), 3));
  const CpObjectiveProto& objective = builder.model().objective();
  EXPECT_EQ(list(objective.vars()), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(list(objective.coeffs()), (std::vector<std::int64_t>{-3}));
  EXPECT_EQ(objective.offset(), 3.0);
  EXPECT_EQ(objective.scaling_factor(), 1.0);
  EXPECT_TRUE(objective.domain().empty());
}

// Hinting not x = 1 is stored as x = 0. Later hints are appended, even when they repeat or
// contradict an earlier one, so the proto holds every call in order.
TEST(ModelBuilderTest, HintOfANegatedLiteralRecordsTheVariable) {
  ModelBuilder builder;
  EXPECT_FALSE(builder.model().has_solution_hint());
  const Literal x = builder.new_bool_var();
  builder.add_hint(negated(x), 1);
  builder.add_hint(x, 1);
  builder.add_hint(x, 1);
  const PartialVariableAssignment& hint = builder.model().solution_hint();
  EXPECT_EQ(list(hint.vars()), (std::vector<std::int64_t>{0, 0, 0}));
  EXPECT_EQ(list(hint.values()), (std::vector<std::int64_t>{0, 1, 1}));
}

// Variable i carries coefficient i, so a lost or shifted term shows up in the indexed reads; x0
// keeps its place despite its zero coefficient.
TEST(ModelBuilderTest, LongExpressionsMoveIntoTheModelWhole) {
  ModelBuilder builder;
  LinearExpr expr;
  for (int i = 0; i < 100; ++i)
    expr.add_expr(LinearExpr::from_weighted_literal(builder.new_bool_var(), i));
  builder.add_linear_constraint(std::move(expr), 0, 10);
  const LinearConstraintProto& linear = builder.model().constraints(0).linear();
  // Stops the test here on a wrong size, before the reads at fixed positions below.
  ASSERT_EQ(linear.vars_size(), 100);
  EXPECT_EQ(linear.vars(99), 99);
  EXPECT_EQ(linear.coeffs(42), 42);
}

}  // namespace
}  // namespace tessaryn::cp_sat
