/*
 * Adds up weekly lessons per teacher and per class group from the input alone, without model
 * variables. Requirements and elective blocks are first turned into shares, the number of
 * simultaneous lessons a teacher gives in one weekly slot, which are then multiplied by the weekly
 * count. Sums use the saturating helpers, and negative weekly counts are treated as 0.
 */
#include "optimizer/src/model/lesson_loads.hpp"

#include <algorithm>
#include <optional>

#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {
namespace {

std::int64_t lessons(std::int32_t weekly) { return std::max<std::int64_t>(weekly, 0); }

// A teacher entered as both teacher and co-teacher of one lesson is counted once.
void add_share(TeacherShares& shares, const std::optional<EntityId>& teacher,
               const std::optional<EntityId>& co_teacher) {
  if (teacher) ++shares[*teacher];
  if (co_teacher && co_teacher != teacher) ++shares[*co_teacher];
}

}  // namespace

TeacherShares requirement_teachers(const domain::WeeklySubjectRequirement& requirement) {
  TeacherShares shares;
  add_share(shares, requirement.teacher_id, requirement.co_teacher_id);
  return shares;
}

// Subjects with several assignments in the block contribute nothing for any of their teachers.
// Shares still add up across subjects: a teacher with two singly assigned subjects has share 2, so
// a block of 3 weekly slots gives a load of 6.
TeacherShares block_teachers(const InputElectiveBlock& block) {
  TeacherShares shares;
  for (const auto& assignment : block.subject_assignments) {
    const auto same_subject = std::ranges::count(block.subject_assignments, assignment.subject_id,
                                                 &domain::ElectiveSubjectAssignment::subject_id);
    if (same_subject == 1) add_share(shares, assignment.teacher_id, assignment.co_teacher_id);
  }
  return shares;
}

Loads teacher_loads(const OptimizerInput& input) {
  Loads loads;
  const auto add = [&](const TeacherShares& shares, std::int64_t count) {
    for (const auto& [teacher, share] : shares) {
      loads[teacher] = saturating_add(loads[teacher], saturating_mul(share, count));
    }
  };
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      add(requirement_teachers(requirement), lessons(requirement.weekly_slots_required));
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    add(block_teachers(block), lessons(block.weekly_slots));
  }
  return loads;
}

Loads class_group_loads(const OptimizerInput& input) {
  Loads loads;
  for (const InputClassGroup& group : input.class_groups) {
    // Indexing creates the entry, so a class group without requirements is still listed, with load
    // 0.
    std::int64_t& load = loads[group.id];
    for (const auto& requirement : group.weekly_subject_requirements) {
      load = saturating_add(load, lessons(requirement.weekly_slots_required));
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    for (const EntityId& participant : block.participant_ids) {
      loads[participant] = saturating_add(loads[participant], lessons(block.weekly_slots));
    }
  }
  return loads;
}

}  // namespace tessaryn::optimizer
