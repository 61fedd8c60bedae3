/*
 * Builds linear expressions as paired lists of variables and coefficients plus a constant. Index i
 * in both lists belongs to the same term, so every operation here changes the two lists in step.
 */
#include "cp_sat/src/model/linear_expr.hpp"

#include <utility>

namespace tessaryn::cp_sat {
namespace {

// Signed overflow is undefined, so the sum is taken unsigned and converted back: the largest value
// plus 1 gives the smallest.
std::int64_t wrapping_add(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

std::int64_t wrapping_mul(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

}  // namespace

LinearExpr LinearExpr::from_weighted_literal(Literal literal, std::int64_t weight) {
  LinearExpr expr;
  if (literal >= 0) {
    expr.add_term(literal, weight);
  } else {
    expr.add_term(~literal, wrapping_mul(weight, -1));
    expr.constant_ = weight;
  }
  return expr;
}

LinearExpr LinearExpr::neg(LinearExpr expr) { return scale(std::move(expr), -1); }

LinearExpr LinearExpr::scale(LinearExpr expr, std::int64_t factor) {
  for (std::int64_t& coeff : expr.coeffs_.mutable_view()) coeff = wrapping_mul(coeff, factor);
  expr.constant_ = wrapping_mul(expr.constant_, factor);
  return expr;
}

void LinearExpr::add_literal(Literal literal) {
  if (literal >= 0) {
    add_term(literal, 1);
  } else {
    add_term(~literal, -1);
    constant_ = wrapping_add(constant_, 1);
  }
}

void LinearExpr::add_expr(LinearExpr other) {
  // Both lists are swapped together to keep terms paired, then the shorter ones are appended. The
  // constants need no swap because their sum is the same either way.
  if (size() < other.size()) {
    std::swap(vars_, other.vars_);
    std::swap(coeffs_, other.coeffs_);
  }
  vars_.append(other.vars_.view());
  coeffs_.append(other.coeffs_.view());
  constant_ = wrapping_add(constant_, other.constant_);
}

// The constant stays behind, so a caller that needs it reads constant() as well.
void LinearExpr::move_terms_into(google::protobuf::RepeatedField<std::int32_t>* vars,
                                 google::protobuf::RepeatedField<std::int64_t>* coeffs) {
  vars_.move_into(vars);
  coeffs_.move_into(coeffs);
}

void LinearExpr::add_term(std::int32_t var, std::int64_t coeff) {
  vars_.push_back(var);
  coeffs_.push_back(coeff);
}

}  // namespace tessaryn::cp_sat
