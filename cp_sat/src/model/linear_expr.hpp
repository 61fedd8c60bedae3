#pragma once

#include <cstdint>
#include <span>

#include "cp_sat/src/model/inline_list.hpp"
#include "cp_sat/src/model/literal.hpp"

namespace tessaryn::cp_sat {

// A linear expression sum(coeffs[i] * vars[i]) + constant over non-negative variable indices.
// Terms are never merged or dropped: a variable may occur several times, a zero coefficient
// stays a term. Arithmetic wraps like two's complement 64-bit integers.
class LinearExpr {
 public:
  LinearExpr() = default;

  // weight * literal; a negated literal ~k gives the term (k, -weight) and the constant weight.
  static LinearExpr from_weighted_literal(Literal literal, std::int64_t weight);
  static LinearExpr neg(LinearExpr expr);
  static LinearExpr scale(LinearExpr expr, std::int64_t factor);

  // Appends the literal as one term (a negated literal as 1 - variable).
  void add_literal(Literal literal);
  // Adds the other expression's terms and constant; the longer term list comes first.
  void add_expr(LinearExpr other);

  std::span<const std::int32_t> vars() const { return vars_.view(); }
  std::span<const std::int64_t> coeffs() const { return coeffs_.view(); }
  std::int64_t constant() const { return constant_; }
  std::size_t size() const { return vars_.size(); }

  // Hands the term lists to a message, leaving this expression without terms.
  void move_terms_into(google::protobuf::RepeatedField<std::int32_t>* vars,
                       google::protobuf::RepeatedField<std::int64_t>* coeffs);

 private:
  void add_term(std::int32_t var, std::int64_t coeff);

  InlineList<std::int32_t, 4> vars_;
  InlineList<std::int64_t, 2> coeffs_;
  std::int64_t constant_ = 0;
};

}  // namespace tessaryn::cp_sat
