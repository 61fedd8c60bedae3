/*
 * Counts a week's lessons in 64 bits and narrows only at the end; an elective block adds its slots
 * once, however many participants it has.
 */
#include "optimizer/src/run/total_sessions.hpp"

#include <algorithm>

#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {

std::int32_t total_sessions(const OptimizerInput& input) {
  std::int64_t total = 0;
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      // Clamped one by one, so 5 and -2 give 5, not 3.
      total = saturating_add(total, std::max(requirement.weekly_slots_required, 0));
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    total = saturating_add(total, std::max(block.weekly_slots, 0));
  }
  return saturate_to_i32(total);
}

}  // namespace tessaryn::optimizer
