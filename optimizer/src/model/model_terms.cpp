/*
 * Small helpers for the rule builders: one sums literals, the other prices a variable in the
 * penalty objective.
 */
#include "optimizer/src/model/model_terms.hpp"

#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {

cp_sat::LinearExpr sum_of(std::span<const Literal> literals) {
  cp_sat::LinearExpr sum;
  for (Literal literal : literals) sum.add_literal(literal);
  return sum;
}

void price_relaxation(TimetableModel& model, Literal variable, std::int64_t weight,
                      std::int64_t largest_value, bool counts_in_max_rule_penalty) {
  model.penalty_objective.add_expr(cp_sat::LinearExpr::from_weighted_literal(variable, weight));
  // Saturation keeps a huge count times its weight from wrapping to a negative total.
  if (counts_in_max_rule_penalty) {
    model.max_rule_penalty =
        saturating_add(model.max_rule_penalty, saturating_mul(largest_value, weight));
  }
}

}  // namespace tessaryn::optimizer
