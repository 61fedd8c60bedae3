#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "domain/src/school/school.hpp"
#include "roster/src/warnings/validation_issue.hpp"

namespace tessaryn::application {

using roster::ValidationIssue;

// The school as the optimizer receives it: references that no longer resolve are dropped
// (avoidances and slot blocks on missing slots, group members that name nothing, groups left
// incomplete), and an activity open to all teachers lists every teacher.
struct ValidationContext {
  struct SlotAvoidance {
    domain::EntityId teacher_id;
    const domain::TimeSlot* slot;
    domain::TeacherSlotAvoidanceLevel level;
  };
  struct SlotBlock {
    domain::EntityId class_group_id;
    const domain::TimeSlot* slot;
  };
  struct ComplementaryLoad {
    std::vector<domain::EntityId> teacher_ids;
    std::int32_t weekly_hours;
    bool counts_as_teaching_load;
  };
  struct SimultaneousGroup {
    domain::EntityId id;
    std::vector<domain::SimultaneousMember> members;
  };

  const domain::School* school = nullptr;
  std::vector<const domain::TimeSlot*> time_slots;
  std::vector<const domain::Teacher*> teachers;
  std::vector<const domain::ClassGroup*> class_groups;
  std::vector<const domain::Room*> rooms;
  std::vector<const domain::ElectiveBlock*> elective_blocks;
  std::vector<ComplementaryLoad> complementary_activities;
  std::vector<SimultaneousGroup> simultaneous_groups;
  std::vector<const domain::FollowsGroup*> follows_groups;
  std::vector<SlotAvoidance> teacher_slot_avoidances;
  std::vector<SlotBlock> class_group_slot_blocks;
  // Time slots of kind Class in the whole week: the lessons one class group, teacher or room
  // can hold.
  std::int32_t class_slot_count = 0;

  const domain::RosteringObjectives& objectives() const { return school->rostering_objectives(); }
};

// Borrows the school for as long as the context lives.
ValidationContext make_validation_context(const domain::School& school);

// A requirement or elective block that a group member names, with its teachers in member
// order (a requirement's teacher then co-teacher; per assignment, teacher then co-teacher).
struct ResolvedLesson {
  std::int32_t weekly_slots;
  const domain::BlockPattern* pattern;
  std::vector<domain::EntityId> teacher_ids;
};
std::optional<ResolvedLesson> resolve_lesson(const domain::School& school,
                                             const domain::GroupMember& member);

// Whether the teacher is the requirement's (or assignment's) teacher or co-teacher.
template <typename Lesson>
bool teaches(const Lesson& lesson, const domain::EntityId& teacher_id) {
  return lesson.teacher_id == teacher_id || lesson.co_teacher_id == teacher_id;
}

// Count parameters are clamped to the signed 32-bit range.
ValidationIssue make_issue(std::string_view code, const std::optional<domain::EntityId>& entity);
void add_count(ValidationIssue& issue, std::string_view key, std::int64_t value);

// The issue when `demand` exceeds `limit`: both figures under their keys.
std::optional<ValidationIssue> excess_issue(std::string_view code,
                                            const std::optional<domain::EntityId>& entity,
                                            std::string_view demand_key, std::int64_t demand,
                                            std::string_view limit_key, std::int64_t limit);

// The weekly lessons a teacher gives: each requirement taught once, each elective block once
// per assignment taught.
std::int64_t teaching_slots(const ValidationContext& context, const domain::EntityId& teacher_id);

// Class slots per day; a day without Class slots has no entry.
std::map<domain::DayOfWeek, std::int32_t> class_slots_per_day(const ValidationContext& context);

}  // namespace tessaryn::application
