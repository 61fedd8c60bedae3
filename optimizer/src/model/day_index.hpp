#pragma once

#include <unordered_map>
#include <vector>

#include "domain/src/values/day_of_week.hpp"
#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

// Each weekday's Class slots in start-time order; a slot's period is its position in the
// list. Days without Class slots have no entry.
using DayIndex = std::unordered_map<domain::DayOfWeek, std::vector<InputSlot>>;

DayIndex class_slots_by_day(const OptimizerInput& input);

}  // namespace tessaryn::optimizer
