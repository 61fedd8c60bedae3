#pragma once

#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// For every (slot, teacher), the literals that make the teacher teach there: lessons and
// elective subjects (teacher and co-teacher), then activities that count as teaching load.
SlotIdMap<std::vector<Literal>> teaching_literals_by_teacher_slot(const OptimizerInput& input,
                                                                  const TimetableVars& vars);

}  // namespace tessaryn::optimizer
