#pragma once

#include <cstdint>
#include <unordered_map>

#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

// Per teacher, how many of the runs of two lessons or more that the teacher's fixed-block
// series need find no room around the teacher's Blocked slots: a day's stretch of n periods
// between Blocked ones holds at most n / 2 such runs, and a series needs as many as its listed
// singles leave lessons over. Each Blocked slot used, and each lesson of such a series
// missing, makes room for at most one more. Only teachers with runs beyond their room are
// listed.
std::unordered_map<EntityId, std::int64_t> teacher_runs_beyond_blocked_slots(
    const OptimizerInput& input);

}  // namespace tessaryn::optimizer
