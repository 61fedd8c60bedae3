// The generated full-week school has the shape it stands for: every class group's week full,
// fixed blocks, elective blocks across class groups and teachers' Blocked slots, with no
// teacher given more lessons than slots they may teach; with the doubles against Blocked
// slots, four doubles without room per ten class groups.

#include "bench/full_week_school.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "optimizer/src/input/build_optimizer_input.hpp"
#include "optimizer/src/model/block_run_capacity.hpp"

namespace tessaryn::optimizer {
namespace {

TEST(FullWeekSchoolTest, EveryWeekIsFullAndNoTeacherHasMoreLessonsThanSlots) {
  // The odd counts 1 and 7 leave one class group without a partner in the elective blocks, while
  // 40 pairs up evenly.
  for (const auto& [class_groups, doubles_against_blocked_slots] :
       {std::pair{1, false}, {7, false}, {40, false}, {7, true}, {40, true}}) {
    SCOPED_TRACE(std::to_string(class_groups) + " class groups" +
                 (doubles_against_blocked_slots ? ", doubles against Blocked slots" : ""));
    const OptimizerInput input = build_optimizer_input(
        bench::full_week_school(class_groups, 1, doubles_against_blocked_slots));
    const int slots = static_cast<int>(input.time_slots.size());
    ASSERT_EQ(static_cast<int>(input.class_groups.size()), class_groups);
    // Lessons are added up per class group and per teacher from two sources, the weekly
    // requirements and then the elective blocks, and compared with the slots only once both are
    // in.
    std::map<EntityId, int> group_lessons;
    std::map<EntityId, int> teacher_lessons;
    int fixed_blocks = 0;
    for (const InputClassGroup& group : input.class_groups) {
      for (const domain::WeeklySubjectRequirement& requirement :
           group.weekly_subject_requirements) {
        group_lessons[group.id] += requirement.weekly_slots_required;
        ASSERT_TRUE(requirement.teacher_id.has_value());
        teacher_lessons[*requirement.teacher_id] += requirement.weekly_slots_required;
        if (requirement.block_pattern.as_fixed_blocks() != nullptr) ++fixed_blocks;
      }
    }
    EXPECT_EQ(fixed_blocks, 3 * class_groups);
    // Class groups share elective blocks in pairs, rounded up: 7 groups make 4 blocks and 40 make
    // 20.
    EXPECT_EQ(static_cast<int>(input.elective_blocks.size()), (class_groups + 1) / 2);
    for (const InputElectiveBlock& block : input.elective_blocks) {
      // Only the last block may be short: with 7 groups it has 2 - 1 = 1 participant, with 40 it
      // has 2 like the others.
      EXPECT_EQ(block.participant_ids.size(),
                block.id == input.elective_blocks.back().id ? 2u - class_groups % 2 : 2u);
      std::set<EntityId> block_teachers;
      for (const domain::ElectiveSubjectAssignment& assignment : block.subject_assignments) {
        ASSERT_TRUE(assignment.teacher_id.has_value());
        // The insert fails for a teacher already in this block, who would have to teach two of its
        // subjects at once.
        EXPECT_TRUE(block_teachers.insert(*assignment.teacher_id).second);
        teacher_lessons[*assignment.teacher_id] += block.weekly_slots;
      }
      // A class group spends the block's slots once, however many subjects it offers, whereas each
      // subject's teacher above is charged the full number.
      for (const EntityId& group : block.participant_ids)
        group_lessons[group] += block.weekly_slots;
    }
    for (const auto& [group, lessons] : group_lessons) EXPECT_EQ(lessons, slots);
    std::map<EntityId, int> blocked;
    for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
      if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) {
        ++blocked[avoidance.teacher_id];
      }
    }
    EXPECT_FALSE(blocked.empty());
    for (const auto& [teacher, lessons] : teacher_lessons) {
      // A teacher with no Blocked slot gets a count of 0 from the map, so the limit is then the
      // whole week.
      EXPECT_LE(lessons, slots - blocked[teacher]);
    }
    const auto beyond = teacher_runs_beyond_blocked_slots(input);
    if (!doubles_against_blocked_slots) {
      EXPECT_TRUE(beyond.empty());
      continue;
    }
    // One teacher per ten class groups, and at least one: 40 groups give 4, while 7 / 10 is 0 and
    // is raised to 1. Each has 4 runs too many.
    EXPECT_EQ(beyond.size(), static_cast<std::size_t>(std::max(class_groups / 10, 1)));
    for (const auto& [teacher, runs] : beyond) EXPECT_EQ(runs, 4);
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
