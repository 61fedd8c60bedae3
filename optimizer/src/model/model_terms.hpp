#pragma once

#include <cstdint>
#include <span>

#include "cp_sat/src/model/linear_expr.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer {

// The sum of the literals, one term each, in order.
cp_sat::LinearExpr sum_of(std::span<const Literal> literals);

// Adds weight x variable to the penalty objective and, unless it is a lesson count,
// weight x its largest value to `max_rule_penalty` (saturating).
void price_relaxation(TimetableModel& model, Literal variable, std::int64_t weight,
                      std::int64_t largest_value, bool counts_in_max_rule_penalty = true);

}  // namespace tessaryn::optimizer
