/*
 * Gathers the Blocked avoidances into a set for lookups by slot and teacher; other levels are
 * skipped and duplicates collapse into one entry.
 */
#include "optimizer/src/input/teacher_blocked_slots.hpp"

namespace tessaryn::optimizer {

SlotIdSet teacher_blocked_slots(const OptimizerInput& input) {
  SlotIdSet blocked;
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) {
      blocked.insert({avoidance.slot, avoidance.teacher_id});
    }
  }
  return blocked;
}

}  // namespace tessaryn::optimizer
