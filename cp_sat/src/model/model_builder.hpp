#pragma once

#include <cstdint>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "cp_sat/src/model/arena_model.hpp"
#include "cp_sat/src/model/linear_expr.hpp"
#include "cp_sat/src/model/literal.hpp"

namespace tessaryn::cp_sat {

// The at_most_one constraint kind: at most one of the literals is true.
struct AtMostOne {
  std::vector<Literal> literals;
};

// Builds a CpModelProto: Boolean and [0, n] integer variables, linear and at-most-one
// constraints, one objective to minimise and a solution hint.
class ModelBuilder {
 public:
  static constexpr std::int64_t kNoLowerBound = INT64_MIN;
  static constexpr std::int64_t kNoUpperBound = INT64_MAX;

  // Appends a variable with domain [0, 1]; its index is the variable count before the call.
  Literal new_bool_var();
  // Appends an integer variable with domain [0, upper]; never negate the returned index.
  Literal new_int_var(std::int64_t upper);

  // Appends a constraint of that kind with an empty name and no enforcement literals.
  std::int64_t add_constraint(LinearConstraintProto linear);
  std::int64_t add_constraint(AtMostOne at_most_one);

  // lo <= expr <= hi; the constant moves into the bounds, which saturate at the 64-bit range.
  // kNoLowerBound and kNoUpperBound stand for a missing side and are kept as they are.
  std::int64_t add_linear_constraint(LinearExpr expr, std::int64_t lo, std::int64_t hi);
  std::int64_t add_ge(Literal a, Literal b);  // a >= b
  std::int64_t add_le(Literal a, Literal b);  // a <= b

  // Appends one hint pair; a negated literal ~k with value v hints variable k with 1 - v.
  void add_hint(Literal literal, std::int64_t value);

  // Makes the expression the objective to minimise, replacing any earlier one.
  void minimize(LinearExpr expr);

  const CpModelProto& model() const { return *model_.model; }
  // For model code that appends integer variables itself.
  CpModelProto& mutable_model() { return *model_.model; }
  // The model with its arena; the builder goes on with an empty model.
  ArenaModel take_model();

 private:
  Literal append_variable(std::int64_t upper);

  ArenaModel model_;
};

}  // namespace tessaryn::cp_sat
