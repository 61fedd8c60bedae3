/*
 * Buckets the Class slots by weekday, then sorts each day stably, so slots that share a start time
 * keep their input order.
 */
#include "optimizer/src/model/day_index.hpp"

#include <algorithm>

namespace tessaryn::optimizer {

DayIndex class_slots_by_day(const OptimizerInput& input) {
  DayIndex index;
  for (const InputSlot& slot : input.time_slots) {
    if (slot.kind == domain::SlotKind::Class) index[slot.day_of_week].push_back(slot);
  }
  for (auto& [day, slots] : index) {
    std::ranges::stable_sort(slots, {}, &InputSlot::start_time);
  }
  return index;
}

}  // namespace tessaryn::optimizer
