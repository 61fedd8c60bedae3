#pragma once

#include "optimizer/src/input/input_slot.hpp"
#include "roster/src/results/rostering_slot.hpp"

namespace tessaryn::optimizer {

// The same slot as the optimizer and as a roster carry it; every field kept.
inline roster::RosteringSlot rostering_slot(const InputSlot& slot) {
  return roster::RosteringSlot{slot.day_of_week, slot.start_time,
                               slot.end_time,    slot.on_call_teachers_required,
                               slot.kind,        slot.turn_id};
}

inline InputSlot input_slot(const roster::RosteringSlot& slot) {
  return InputSlot{slot.start, slot.end,     slot.on_call_teachers_required,
                   slot.kind,  slot.turn_id, slot.day_of_week};
}

}  // namespace tessaryn::optimizer
