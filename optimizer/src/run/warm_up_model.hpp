#pragma once

#include <utility>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/day_index.hpp"

namespace tessaryn::optimizer {

using DaySlotList = std::vector<std::pair<domain::DayOfWeek, std::vector<InputSlot>>>;

DaySlotList day_slot_lists(const DayIndex& index);

// A small counting model whose optimum bounds from below the penalty the main model pays for
// unplaced lessons and used Blocked slots: lessons per day of each requirement and block, the
// day capacity of class groups and teachers, and the Blocked periods.
cp_sat::CpModelProto warm_up_bound_model(const OptimizerInput& input, const DaySlotList& days);

}  // namespace tessaryn::optimizer
