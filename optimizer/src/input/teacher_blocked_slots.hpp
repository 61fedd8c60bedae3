#pragma once

#include "optimizer/src/input/input_slot.hpp"
#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

// Each (slot, teacher) of a Blocked teacher slot avoidance.
SlotIdSet teacher_blocked_slots(const OptimizerInput& input);

}  // namespace tessaryn::optimizer
