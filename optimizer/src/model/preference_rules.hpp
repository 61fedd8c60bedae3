#pragma once

#include <cstdint>
#include <vector>

#include "cp_sat/src/model/linear_expr.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_model.hpp"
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

// Per teacher busy on two days or more, a day maximum priced at `weight`; returns each
// maximum with the least it can be once every lesson is placed.
std::vector<BusiestDayFloor> add_teacher_load_balance(cp_sat::ModelBuilder& model,
                                                      const OptimizerInput& input,
                                                      const TimetableVars& vars,
                                                      std::int64_t weight,
                                                      cp_sat::LinearExpr& objective);

// Raises each busiest day's lower bound to its floor: only for a model whose every lesson must
// be placed (no rule may bend). The objective's bound then counts what the week cannot avoid,
// and the search sees what it can still gain.
void hold_busiest_days_to_floors(cp_sat::ModelBuilder& model,
                                 const std::vector<BusiestDayFloor>& floors);

}  // namespace tessaryn::optimizer
