/*
 * Finds the literals that would occupy a teacher in an avoided slot, and gathers such lists for
 * the avoidances that are wishes and not Blocked.
 */
#include "optimizer/src/model/avoidance_literals.hpp"

namespace tessaryn::optimizer {

std::optional<std::vector<Literal>> avoidance_literals(const TimetableVars& vars,
                                                       const InputSlotAvoidance& avoidance) {
  const auto entry = vars.teacher_slot_literals.find({avoidance.slot, avoidance.teacher_id});
  // Without an entry no variable can place the teacher in this slot, so there is nothing to
  // discourage.
  if (entry == vars.teacher_slot_literals.end()) return std::nullopt;
  return entry->second;
}

std::vector<std::vector<Literal>> avoidance_literal_lists(const OptimizerInput& input,
                                                          const TimetableVars& vars) {
  std::vector<std::vector<Literal>> lists;
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) continue;
    // An avoidance without an entry leaves no empty list behind, so positions here do not match
    // those in the input.
    if (auto literals = avoidance_literals(vars, avoidance)) lists.push_back(std::move(*literals));
  }
  return lists;
}

}  // namespace tessaryn::optimizer
