#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "cp_sat/src/model/linear_expr.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer {

// The sum of the literals, one term each, in order.
cp_sat::LinearExpr sum_of(std::span<const Literal> literals);

// Adds weight x variable to the penalty objective and, unless it is a lesson count,
// weight x its largest value to `max_rule_penalty` (saturating).
// No week holds more of anything than it has minutes.
inline constexpr std::int64_t kMinutesOfAWeek = 7 * 24 * 60;

// The part of a count that the model represents: all of it up to the minutes of a week, and
// beyond that only what the expression's literals can hold, one each; the rest is missing
// however they are set (and stays out of the solver's domains).
inline std::int64_t within_week(std::int64_t count, const cp_sat::LinearExpr& literals) {
  if (count <= kMinutesOfAWeek) return count;
  return std::min<std::int64_t>(count, static_cast<std::int64_t>(literals.size()));
}

void price_relaxation(TimetableModel& model, Literal variable, std::int64_t weight,
                      std::int64_t largest_value, bool counts_in_max_rule_penalty = true);

}  // namespace tessaryn::optimizer
