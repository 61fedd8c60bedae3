#pragma once

#include <cstdint>
#include <vector>

#include "cp_sat/src/model/linear_expr.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// The gap rule on one run of periods: before and after indicators and, at each interior
// period, a gap variable priced at `weight` that is 1 when idle between busy periods.
void add_gap_penalty(cp_sat::ModelBuilder& model, const std::vector<cp_sat::LinearExpr>& busy,
                     std::int64_t weight, cp_sat::LinearExpr& objective);

void add_compact_teacher_days(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                              const TimetableVars& vars, std::int64_t weight,
                              cp_sat::LinearExpr& objective);
void add_compact_group_days(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                            const TimetableVars& vars, std::int64_t weight,
                            cp_sat::LinearExpr& objective);

// Per teacher busy on two days or more, a day maximum priced at `weight`.
void add_teacher_load_balance(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                              const TimetableVars& vars, std::int64_t weight,
                              cp_sat::LinearExpr& objective);

}  // namespace tessaryn::optimizer
