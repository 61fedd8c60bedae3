#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/class_group.hpp"
#include "domain/src/school/complementary_activity.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"

namespace tessaryn::application {

// The school as the user interface sees it. Members are in the order the payload writes them;
// every list is in id order unless its comment says otherwise. The view owns copies of
// everything and refers to nothing of the school it was made from.

struct DepartmentView {
  domain::EntityId id = {};
  std::string name = {};
  friend bool operator==(const DepartmentView&, const DepartmentView&) = default;
};

struct TurnView {
  domain::EntityId id = {};
  std::string name = {};
  std::int32_t position = 0;
  friend bool operator==(const TurnView&, const TurnView&) = default;
};

struct SubjectView {
  domain::EntityId id = {};
  std::string name = {};
  std::string code = {};
  // "#rrggbb", lower case.
  std::string color = {};
  std::optional<domain::EntityId> department_id = {};
  friend bool operator==(const SubjectView&, const SubjectView&) = default;
};

struct TeacherView {
  domain::EntityId id = {};
  std::string id_card = {};
  std::string full_name = {};
  std::optional<domain::EntityId> department_id = {};
  // The sum of `on_call_by_turn`, saturated to 32 bits.
  std::int32_t weekly_on_call = 0;
  std::map<domain::EntityId, std::int32_t> on_call_by_turn = {};
  friend bool operator==(const TeacherView&, const TeacherView&) = default;
};

struct ClassGroupView {
  domain::EntityId id = {};
  std::string name = {};
  std::int32_t number_of_students = 0;
  std::optional<domain::EntityId> preferred_room_id = {};
  // In the class group's own order.
  std::vector<domain::WeeklySubjectRequirement> weekly_subject_requirements = {};
  friend bool operator==(const ClassGroupView&, const ClassGroupView&) = default;
};

struct RoomView {
  domain::EntityId id = {};
  std::string name = {};
  std::int32_t capacity = 0;
  std::vector<domain::EntityId> subject_ids = {};
  friend bool operator==(const RoomView&, const RoomView&) = default;
};

struct TimeSlotView {
  domain::EntityId id = {};
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;
  // "HH:MM".
  std::string start_time = {};
  std::string end_time = {};
  std::int32_t on_call_teachers_required = 0;
  domain::SlotKind kind = domain::SlotKind::Class;
  std::optional<domain::EntityId> turn_id = {};
  friend bool operator==(const TimeSlotView&, const TimeSlotView&) = default;
};

struct ElectiveSubjectAssignmentDto {
  domain::EntityId subject_id = {};
  std::optional<domain::EntityId> teacher_id = {};
  std::optional<domain::EntityId> co_teacher_id = {};
  friend bool operator==(const ElectiveSubjectAssignmentDto&,
                         const ElectiveSubjectAssignmentDto&) = default;
};

struct ElectiveBlockView {
  domain::EntityId id = {};
  std::string name = {};
  // In the block's own order.
  std::vector<ElectiveSubjectAssignmentDto> subject_assignments = {};
  std::vector<domain::EntityId> participating_class_group_ids = {};
  std::int32_t weekly_slots_required = 0;
  domain::BlockPattern block_pattern = {};
  friend bool operator==(const ElectiveBlockView&, const ElectiveBlockView&) = default;
};

using SimultaneousMemberDto = domain::SimultaneousMember;
using FollowsMemberDto = domain::FollowsMember;

struct SimultaneousGroupView {
  domain::EntityId id = {};
  std::string name = {};
  // In the group's own order.
  std::vector<SimultaneousMemberDto> members = {};
  friend bool operator==(const SimultaneousGroupView&, const SimultaneousGroupView&) = default;
};

struct FollowsGroupView {
  domain::EntityId id = {};
  std::string name = {};
  FollowsMemberDto before = {};
  FollowsMemberDto after = {};
  bool allow_break = false;
  friend bool operator==(const FollowsGroupView&, const FollowsGroupView&) = default;
};

struct TeacherSlotAvoidanceView {
  domain::EntityId teacher_id = {};
  domain::EntityId time_slot_id = {};
  domain::TeacherSlotAvoidanceLevel level = domain::TeacherSlotAvoidanceLevel::Soft;
  friend bool operator==(const TeacherSlotAvoidanceView&,
                         const TeacherSlotAvoidanceView&) = default;
};

struct ClassGroupSlotBlockView {
  domain::EntityId class_group_id = {};
  domain::EntityId time_slot_id = {};
  friend bool operator==(const ClassGroupSlotBlockView&, const ClassGroupSlotBlockView&) = default;
};

struct ComplementaryActivityView {
  domain::EntityId id = {};
  std::string name = {};
  std::string code = {};
  // "#rrggbb", lower case.
  std::string color = {};
  std::int32_t weekly_hours = 0;
  domain::ComplementaryParticipants participants = {};
  domain::ComplementaryScheduling scheduling = domain::ComplementaryScheduling::Independent;
  bool counts_as_teaching_load = false;
  friend bool operator==(const ComplementaryActivityView&,
                         const ComplementaryActivityView&) = default;
};

struct SchoolView {
  domain::EntityId id = {};
  std::string name = {};
  std::vector<DepartmentView> departments = {};
  // By position, equal positions by id.
  std::vector<TurnView> turns = {};
  std::vector<SubjectView> subjects = {};
  std::vector<TeacherView> teachers = {};
  std::vector<ClassGroupView> class_groups = {};
  std::vector<RoomView> rooms = {};
  // Every time slot, in id order (not by day or time).
  std::vector<TimeSlotView> bell_schedule = {};
  std::vector<ElectiveBlockView> electives = {};
  std::vector<SimultaneousGroupView> simultaneous_groups = {};
  std::vector<FollowsGroupView> follows_groups = {};
  // By teacher, then time slot.
  std::vector<TeacherSlotAvoidanceView> teacher_slot_avoidances = {};
  // By class group, then time slot.
  std::vector<ClassGroupSlotBlockView> class_group_slot_blocks = {};
  // In the order of the school's pin set.
  std::vector<domain::RosterPin> roster_pins = {};
  domain::RosteringObjectives rostering_objectives = {};
  std::vector<ComplementaryActivityView> complementary_activities = {};

  static SchoolView from_school(const domain::School& school);

  friend bool operator==(const SchoolView&, const SchoolView&) = default;
};

// One view per class group, in the order given, each with its own copy of the requirements.
std::vector<ClassGroupView> collect_class_groups(
    const std::vector<const domain::ClassGroup*>& class_groups);
// A deep copy of a class group's requirements, in their order.
std::vector<domain::WeeklySubjectRequirement> clone_requirements(
    const std::vector<domain::WeeklySubjectRequirement>& requirements);

}  // namespace tessaryn::application
