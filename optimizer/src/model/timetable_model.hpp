#pragma once

#include <cstdint>
#include <vector>

#include "cp_sat/src/model/linear_expr.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/model/relaxation.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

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
};

}  // namespace tessaryn::optimizer
