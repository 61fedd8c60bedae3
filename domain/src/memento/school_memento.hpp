#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// The stored record of one school and its member records, as held in memory. Every record
// lists its fields with their stored camelCase keys, in stored order, through `fields()`;
// default member values are the values a stored record takes for an absent defaulted key.

struct DepartmentMemento {
  EntityId id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("id", &DepartmentMemento::id),
                      record_field("name", &DepartmentMemento::name)};
  }
  friend bool operator==(const DepartmentMemento&, const DepartmentMemento&) = default;
};

struct SubjectMemento {
  EntityId id;
  std::string name;
  // "#" and six hex digits in a record taken from a school; any text as read.
  std::optional<std::string> color;
  std::optional<std::string> code;
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("id", &SubjectMemento::id), record_field("name", &SubjectMemento::name),
        record_field("color", &SubjectMemento::color), record_field("code", &SubjectMemento::code),
        record_field("departmentId", &SubjectMemento::department_id)};
  }
  friend bool operator==(const SubjectMemento&, const SubjectMemento&) = default;
};

struct TeacherMemento {
  EntityId id;
  std::string id_card;
  std::string full_name;
  std::optional<EntityId> department_id;
  // The sum of on_call_by_turn when written; read only for data older than turns.
  std::int32_t weekly_on_call = 0;
  std::map<EntityId, std::int32_t> on_call_by_turn;

  static constexpr auto fields() {
    return std::tuple{record_field("id", &TeacherMemento::id),
                      record_field("idCard", &TeacherMemento::id_card),
                      record_field("fullName", &TeacherMemento::full_name),
                      record_field("departmentId", &TeacherMemento::department_id),
                      record_field("weeklyOnCall", &TeacherMemento::weekly_on_call),
                      record_field("onCallByTurn", &TeacherMemento::on_call_by_turn)};
  }
  friend bool operator==(const TeacherMemento&, const TeacherMemento&) = default;
};

struct WeeklySubjectRequirementMemento {
  EntityId subject_id;
  std::int32_t weekly_slots_required = 0;
  BlockPattern block_pattern;
  std::optional<EntityId> teacher_id;
  std::optional<EntityId> co_teacher_id;

  static constexpr auto fields() {
    using R = WeeklySubjectRequirementMemento;
    return std::tuple{record_field("subjectId", &R::subject_id),
                      record_field("weeklySlotsRequired", &R::weekly_slots_required),
                      record_field("blockPattern", &R::block_pattern),
                      record_field("teacherId", &R::teacher_id),
                      record_field("coTeacherId", &R::co_teacher_id)};
  }
  friend bool operator==(const WeeklySubjectRequirementMemento&,
                         const WeeklySubjectRequirementMemento&) = default;
};

struct ClassGroupMemento {
  EntityId id;
  std::string name;
  std::int32_t number_of_students = 0;
  std::optional<EntityId> preferred_room_id;
  std::vector<WeeklySubjectRequirementMemento> weekly_subject_requirements;

  static constexpr auto fields() {
    using R = ClassGroupMemento;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      record_field("numberOfStudents", &R::number_of_students),
                      record_field("preferredRoomId", &R::preferred_room_id),
                      record_field("weeklySubjectRequirements", &R::weekly_subject_requirements)};
  }
  friend bool operator==(const ClassGroupMemento&, const ClassGroupMemento&) = default;
};

struct TimeSlotMemento {
  EntityId id;
  DayOfWeek day_of_week = DayOfWeek::Monday;
  // Stored as "HH:MM": seconds and fraction are not kept.
  TimeOfDay start_time;
  TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  SlotKind kind = SlotKind::Class;
  std::optional<EntityId> turn_id;

  static constexpr auto fields() {
    using R = TimeSlotMemento;
    return std::tuple{record_field("id", &R::id),
                      record_field("dayOfWeek", &R::day_of_week),
                      record_field("startTime", &R::start_time),
                      record_field("endTime", &R::end_time),
                      record_field("onCallTeachersRequired", &R::on_call_teachers_required),
                      record_field("kind", &R::kind),
                      record_field("turnId", &R::turn_id)};
  }
  friend bool operator==(const TimeSlotMemento&, const TimeSlotMemento&) = default;
};

struct BellScheduleMemento {
  std::vector<TimeSlotMemento> time_slots;

  static constexpr auto fields() {
    return std::tuple{record_field("timeSlots", &BellScheduleMemento::time_slots)};
  }
  friend bool operator==(const BellScheduleMemento&, const BellScheduleMemento&) = default;
};

struct RoomMemento {
  EntityId id;
  std::string name;
  std::int32_t capacity = 0;
  std::vector<EntityId> subject_ids;

  static constexpr auto fields() {
    using R = RoomMemento;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      record_field("capacity", &R::capacity),
                      record_field("subjectIds", &R::subject_ids)};
  }
  friend bool operator==(const RoomMemento&, const RoomMemento&) = default;
};

struct TurnMemento {
  EntityId id;
  std::string name;
  std::int32_t position = 0;

  static constexpr auto fields() {
    using R = TurnMemento;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      record_field("position", &R::position)};
  }
  friend bool operator==(const TurnMemento&, const TurnMemento&) = default;
};

// The stored assignment has the entity's three fields under the same keys.
using ElectiveSubjectAssignmentMemento = ElectiveSubjectAssignment;

struct ElectiveBlockMemento {
  EntityId id;
  std::string name;
  std::vector<ElectiveSubjectAssignmentMemento> subject_assignments;
  std::vector<EntityId> participating_class_group_ids;
  std::int32_t weekly_slots_required = 0;
  BlockPattern block_pattern;

  static constexpr auto fields() {
    using R = ElectiveBlockMemento;
    return std::tuple{record_field("id", &R::id),
                      record_field("name", &R::name),
                      record_field("subjectAssignments", &R::subject_assignments),
                      record_field("participatingClassGroupIds", &R::participating_class_group_ids),
                      record_field("weeklySlotsRequired", &R::weekly_slots_required),
                      record_field("blockPattern", &R::block_pattern)};
  }
  friend bool operator==(const ElectiveBlockMemento&, const ElectiveBlockMemento&) = default;
};

// Stored with the tag "kind" first: "requirement" {classGroupId, subjectId} or
// "electiveBlock" {blockId}.
using SimultaneousMemberMemento = GroupMember;
using FollowsMemberMemento = GroupMember;

struct SimultaneousGroupMemento {
  EntityId id;
  std::string name;
  std::vector<SimultaneousMemberMemento> members;

  static constexpr auto fields() {
    using R = SimultaneousGroupMemento;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      record_field("members", &R::members)};
  }
  friend bool operator==(const SimultaneousGroupMemento&,
                         const SimultaneousGroupMemento&) = default;
};

struct FollowsGroupMemento {
  EntityId id;
  std::string name;
  FollowsMemberMemento before;
  FollowsMemberMemento after;
  bool allow_break = false;

  static constexpr auto fields() {
    using R = FollowsGroupMemento;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      record_field("before", &R::before), record_field("after", &R::after),
                      record_field("allowBreak", &R::allow_break)};
  }
  friend bool operator==(const FollowsGroupMemento&, const FollowsGroupMemento&) = default;
};

struct TeacherSlotAvoidanceMemento {
  EntityId teacher_id;
  EntityId time_slot_id;
  TeacherSlotAvoidanceLevel level = TeacherSlotAvoidanceLevel::Soft;

  static constexpr auto fields() {
    using R = TeacherSlotAvoidanceMemento;
    return std::tuple{record_field("teacherId", &R::teacher_id),
                      record_field("timeSlotId", &R::time_slot_id),
                      record_field("level", &R::level)};
  }
  friend bool operator==(const TeacherSlotAvoidanceMemento&,
                         const TeacherSlotAvoidanceMemento&) = default;
};

struct ClassGroupSlotBlockMemento {
  EntityId class_group_id;
  EntityId time_slot_id;

  static constexpr auto fields() {
    using R = ClassGroupSlotBlockMemento;
    return std::tuple{record_field("classGroupId", &R::class_group_id),
                      record_field("timeSlotId", &R::time_slot_id)};
  }
  friend bool operator==(const ClassGroupSlotBlockMemento&,
                         const ClassGroupSlotBlockMemento&) = default;
};

struct ComplementaryActivityMemento {
  EntityId id;
  std::string name;
  // "code" comes before "color" here, unlike in SubjectMemento.
  std::optional<std::string> code;
  std::optional<std::string> color;
  std::int32_t weekly_hours = 0;
  bool all_teachers = false;
  std::vector<EntityId> teacher_ids;
  bool together = false;
  bool counts_as_teaching_load = false;

  static constexpr auto fields() {
    using R = ComplementaryActivityMemento;
    return std::tuple{record_field("id", &R::id),
                      record_field("name", &R::name),
                      record_field("code", &R::code),
                      record_field("color", &R::color),
                      record_field("weeklyHours", &R::weekly_hours),
                      record_field("allTeachers", &R::all_teachers),
                      record_field("teacherIds", &R::teacher_ids),
                      record_field("together", &R::together),
                      record_field("countsAsTeachingLoad", &R::counts_as_teaching_load)};
  }
  friend bool operator==(const ComplementaryActivityMemento&,
                         const ComplementaryActivityMemento&) = default;
};

// The complete self-contained record of one school: 17 members in stored order.
struct SchoolMemento {
  EntityId id;
  std::string name;
  std::vector<SubjectMemento> subjects;
  std::vector<TeacherMemento> teachers;
  std::vector<ClassGroupMemento> class_groups;
  BellScheduleMemento schedule;
  std::vector<RoomMemento> rooms;
  std::vector<ElectiveBlockMemento> electives;
  std::vector<SimultaneousGroupMemento> simultaneous_groups;
  std::vector<FollowsGroupMemento> follows_groups;
  std::vector<TeacherSlotAvoidanceMemento> teacher_slot_avoidances;
  std::vector<DepartmentMemento> departments;
  std::vector<ClassGroupSlotBlockMemento> class_group_slot_blocks;
  std::vector<RosterPin> roster_pins;
  RosteringObjectives rostering_objectives;
  std::vector<ComplementaryActivityMemento> complementary_activities;
  std::vector<TurnMemento> turns;

  static constexpr auto fields() {
    using R = SchoolMemento;
    return std::tuple{record_field("id", &R::id),
                      record_field("name", &R::name),
                      record_field("subjects", &R::subjects),
                      record_field("teachers", &R::teachers),
                      record_field("classGroups", &R::class_groups),
                      record_field("schedule", &R::schedule),
                      record_field("rooms", &R::rooms),
                      record_field("electives", &R::electives),
                      record_field("simultaneousGroups", &R::simultaneous_groups),
                      record_field("followsGroups", &R::follows_groups),
                      record_field("teacherSlotAvoidances", &R::teacher_slot_avoidances),
                      record_field("departments", &R::departments),
                      record_field("classGroupSlotBlocks", &R::class_group_slot_blocks),
                      record_field("rosterPins", &R::roster_pins),
                      record_field("rosteringObjectives", &R::rostering_objectives),
                      record_field("complementaryActivities", &R::complementary_activities),
                      record_field("turns", &R::turns)};
  }
  friend bool operator==(const SchoolMemento&, const SchoolMemento&) = default;
};

}  // namespace tessaryn::domain
