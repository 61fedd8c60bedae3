/*
 * Fills one protobuf model, held together with its arena, from literals and linear expressions.
 * The calls that create a variable or a constraint append to the model and hand back the element
 * count from before the append, which serves as the new element's index. Linear constraints pass
 * through add_linear_constraint, which moves the expression's constant into the bounds, while an
 * objective keeps its constant as an offset. After take_model the counts start again at 0, so
 * earlier indices do not refer to the builder's new model.
 */
#include "cp_sat/src/model/model_builder.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tessaryn::cp_sat {
namespace {

// __extension__ lets the 128-bit type through pedantic warnings, as it is not standard C++.
__extension__ typedef __int128 Int128;

std::int64_t saturate(Int128 value) {
  if (value < INT64_MIN) return INT64_MIN;
  if (value > INT64_MAX) return INT64_MAX;
  return static_cast<std::int64_t>(value);
}

LinearExpr literal_expr(Literal literal) {
  LinearExpr expr;
  expr.add_literal(literal);
  return expr;
}

}  // namespace

Literal ModelBuilder::new_bool_var() { return append_variable(1); }

Literal ModelBuilder::new_int_var(std::int64_t upper) { return append_variable(upper); }

Literal ModelBuilder::append_variable(std::int64_t upper) {
  const int index = model_.model->variables_size();
  // Checked before the append, since protobuf counts elements in an int: the highest index handed
  // out is 2^31 - 2.
  if (index == INT32_MAX) {
    std::fputs("cp_sat: a model holds at most 2^31 - 1 variables\n", stderr);
    std::abort();
  }
  IntegerVariableProto* variable = model_.model->add_variables();
  variable->add_domain(0);
  variable->add_domain(upper);
  return index;
}

std::int64_t ModelBuilder::add_constraint(LinearConstraintProto linear) {
  const std::int64_t index = model_.model->constraints_size();
  *model_.model->add_constraints()->mutable_linear() = std::move(linear);
  return index;
}

std::int64_t ModelBuilder::add_constraint(AtMostOne at_most_one) {
  const std::int64_t index = model_.model->constraints_size();
  BoolArgumentProto* literals = model_.model->add_constraints()->mutable_at_most_one();
  literals->mutable_literals()->Add(at_most_one.literals.begin(), at_most_one.literals.end());
  return index;
}

std::int64_t ModelBuilder::add_linear_constraint(LinearExpr expr, std::int64_t lo,
                                                 std::int64_t hi) {
  // Widened so that the subtractions below cannot overflow before saturate clamps them. For 2 <= x
  // + 5 <= 9 the stored domain is [-3, 4].
  const Int128 constant = expr.constant();
  const std::int64_t index = model_.model->constraints_size();
  LinearConstraintProto* linear = model_.model->add_constraints()->mutable_linear();
  expr.move_terms_into(linear->mutable_vars(), linear->mutable_coeffs());
  linear->add_domain(lo == kNoLowerBound ? lo : saturate(lo - constant));
  linear->add_domain(hi == kNoUpperBound ? hi : saturate(hi - constant));
  return index;
}

std::int64_t ModelBuilder::add_ge(Literal a, Literal b) {
  // Stated as a - b >= 0, so the upper side stays open.
  LinearExpr expr = literal_expr(a);
  expr.add_expr(LinearExpr::neg(literal_expr(b)));
  return add_linear_constraint(std::move(expr), 0, kNoUpperBound);
}

std::int64_t ModelBuilder::add_le(Literal a, Literal b) {
  LinearExpr expr = literal_expr(a);
  expr.add_expr(LinearExpr::neg(literal_expr(b)));
  return add_linear_constraint(std::move(expr), kNoLowerBound, 0);
}

void ModelBuilder::add_hint(Literal literal, std::int64_t value) {
  PartialVariableAssignment* hint = model_.model->mutable_solution_hint();
  if (literal >= 0) {
    hint->add_vars(literal);
    hint->add_values(value);
  } else {
    hint->add_vars(~literal);
    // Unsigned, because 1 - INT64_MIN overflows a signed 64-bit integer; here it wraps to
    // INT64_MIN + 1.
    hint->add_values(static_cast<std::int64_t>(1 - static_cast<std::uint64_t>(value)));
  }
}

ArenaModel ModelBuilder::take_model() { return std::exchange(model_, ArenaModel()); }

void ModelBuilder::minimize(LinearExpr expr) {
  CpObjectiveProto* objective = model_.model->mutable_objective();
  objective->Clear();
  expr.move_terms_into(objective->mutable_vars(), objective->mutable_coeffs());
  // As a double, the offset is exact up to 2^53 in magnitude and may be rounded beyond.
  objective->set_offset(static_cast<double>(expr.constant()));
  objective->set_scaling_factor(1.0);
}

}  // namespace tessaryn::cp_sat
