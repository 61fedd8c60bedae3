#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cp_sat/src/model/linear_expr.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/model/relaxation.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// A teacher's busiest-day measure and the least it can be once every lesson is placed: the
// teacher's lessons over the days the teacher can teach on, rounded up.
struct BusiestDayFloor {
  Literal busiest_day;
  std::int64_t least = 0;
};

// The elastic model of one school week.
struct TimetableModel {
  cp_sat::ModelBuilder builder;
  TimetableVars vars;
  std::vector<Relaxation> relaxations;
  // Weight times relaxation variable, for every relaxation.
  cp_sat::LinearExpr penalty_objective;
  cp_sat::LinearExpr preference_objective;
  // The penalty with every elastic rule but the lesson counts broken as far as it can be.
  std::int64_t max_rule_penalty = 0;
  // Of the preference model that balances teachers' loads.
  std::vector<BusiestDayFloor> busiest_day_floors;

  // Whether some count lies beyond what the week holds: what lies beyond is missing in every
  // roster, and unpriced.
  bool some_count_beyond_week() const {
    return std::ranges::any_of(relaxations,
                               [](const Relaxation& r) { return r.beyond_week() > 0; });
  }
};

}  // namespace tessaryn::optimizer
