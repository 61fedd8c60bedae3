/*
 * Builds a lookup from slot and teacher to the literals that make the teacher teach there. Lessons
 * and elective placements go through one shared helper; complementary activities are first
 * filtered by id, because their variables carry no teaching flag. A pair without literals has no
 * entry.
 */
#include "optimizer/src/model/teaching_slot_index.hpp"

#include <unordered_set>

namespace tessaryn::optimizer {
namespace {

template <class Placement>
void add_placement(SlotIdMap<std::vector<Literal>>& index, const Placement& placement) {
  index[{placement.slot, placement.teacher_id}].push_back(placement.literal);
  // A co-teacher equal to the teacher is skipped, or the same literal would stand twice under one
  // key and a sum would count one lesson as two.
  if (placement.co_teacher_id && *placement.co_teacher_id != placement.teacher_id) {
    index[{placement.slot, *placement.co_teacher_id}].push_back(placement.literal);
  }
}

}  // namespace

SlotIdMap<std::vector<Literal>> teaching_literals_by_teacher_slot(const OptimizerInput& input,
                                                                  const TimetableVars& vars) {
  std::unordered_set<EntityId> teaching_activities;
  for (const InputComplementaryActivity& activity : input.complementary_activities) {
    if (activity.counts_as_teaching_load) teaching_activities.insert(activity.id);
  }
  SlotIdMap<std::vector<Literal>> index;
  for (const LessonPlacement& placement : vars.lesson_placements) add_placement(index, placement);
  for (const ElectiveBlockVars& block : vars.elective_block_vars) {
    for (const ElectivePlacement& placement : block.placements) add_placement(index, placement);
  }
  if (teaching_activities.empty()) return index;
  for (const ActivityVars& activity : vars.activity_vars) {
    if (!teaching_activities.contains(activity.activity_id)) continue;
    // A joint activity's single literal is filed under each of its teachers.
    for_each_activity_teacher_literal(activity,
                                      [&](const EntityId& teacher, const SlotLiteral& entry) {
                                        index[{entry.slot, teacher}].push_back(entry.literal);
                                      });
  }
  return index;
}

}  // namespace tessaryn::optimizer
