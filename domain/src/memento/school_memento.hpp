/*
 * Defines the in-memory shape of a stored school record, with SchoolMemento at the top and lists
 * of member records beneath it. An alias reuses the entity type where both forms have the same
 * fields; the structs here cover the cases where they differ, such as colours kept as optional
 * text or lists that the live school holds as sets. check_memento_integrity() reads the record,
 * and School::from_memento() turns it into a live school. The structs themselves check nothing, so
 * a record can hold repeated ids, references to nothing or text that does not parse.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/class_group.hpp"
#include "domain/src/school/department.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/follows_group.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/school/simultaneous_group.hpp"
#include "domain/src/school/slot_entries.hpp"
#include "domain/src/school/time_slot.hpp"
#include "domain/src/school/turn.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

// The stored record of one school and its member records, as held in memory. Every record
// lists its fields with their stored camelCase keys, in stored order, through `fields()`;
// default member values are the values a stored record takes for an absent defaulted key.

// A member record whose stored fields are its entity's own is the entity type itself.
using DepartmentMemento = Department;
using WeeklySubjectRequirementMemento = WeeklySubjectRequirement;
using ClassGroupMemento = ClassGroup;
// Stored as "HH:MM": seconds and fraction are not kept.
using TimeSlotMemento = TimeSlot;
using TurnMemento = Turn;
using ElectiveSubjectAssignmentMemento = ElectiveSubjectAssignment;
// Stored with the tag "kind" first: "requirement" {classGroupId, subjectId} or
// "electiveBlock" {blockId}.
using SimultaneousMemberMemento = GroupMember;
using FollowsMemberMemento = GroupMember;
using SimultaneousGroupMemento = SimultaneousGroup;
using FollowsGroupMemento = FollowsGroup;
using TeacherSlotAvoidanceMemento = TeacherSlotAvoidance;
using ClassGroupSlotBlockMemento = ClassGroupSlotBlock;

// Keeps colour and code as optional text, where the live subject has parsed values. The restore
// parses them and fills in what is absent or unreadable.
struct SubjectMemento {
  EntityId id;
  std::string name;
  // "#" and six hex digits in a record taken from a school; any text as read.
  std::optional<std::string> color;
  // If this is absent, unreadable or already taken by an earlier subject, the restore derives a
  // code from the name.
  std::optional<std::string> code;
  // An id that matches no department is reported by the integrity check, yet the restore carries
  // it over unchanged.
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("id", &SubjectMemento::id), record_field("name", &SubjectMemento::name),
        record_field("color", &SubjectMemento::color), record_field("code", &SubjectMemento::code),
        record_field("departmentId", &SubjectMemento::department_id)};
  }
  friend bool operator==(const SubjectMemento&, const SubjectMemento&) = default;
};

// Holds the on-call load in two forms, a single total and counts by turn. The restore prefers the
// counts and turns to the total only when the record has no turns.
struct TeacherMemento {
  EntityId id;
  std::string id_card;
  std::string full_name;
  std::optional<EntityId> department_id;
  // The sum of on_call_by_turn when written; read only for data older than turns.
  std::int32_t weekly_on_call = 0;
  // Keyed by turn id. Entries below 1 may be held here but do not survive the restore.
  std::map<EntityId, std::int32_t> on_call_by_turn;

  // The last two keys are defaulted, so a record without them reads as a total of 0 and an empty
  // map.
  static constexpr auto fields() {
    return std::tuple{record_field("id", &TeacherMemento::id),
                      record_field("idCard", &TeacherMemento::id_card),
                      record_field("fullName", &TeacherMemento::full_name),
                      record_field("departmentId", &TeacherMemento::department_id),
                      defaulted_field("weeklyOnCall", &TeacherMemento::weekly_on_call),
                      defaulted_field("onCallByTurn", &TeacherMemento::on_call_by_turn)};
  }
  friend bool operator==(const TeacherMemento&, const TeacherMemento&) = default;
};

// A wrapper around one list, because the slots are stored one level down, under "timeSlots" inside
// "schedule". The outer key is required and the inner one is defaulted, so an empty schedule
// object means no slots.
struct BellScheduleMemento {
  std::vector<TimeSlotMemento> time_slots;

  static constexpr auto fields() {
    return std::tuple{defaulted_field("timeSlots", &BellScheduleMemento::time_slots)};
  }
  friend bool operator==(const BellScheduleMemento&, const BellScheduleMemento&) = default;
};

struct RoomMemento {
  EntityId id;
  std::string name;
  // The 0 only initialises a fresh object; "capacity" is not a defaulted key.
  std::int32_t capacity = 0;
  // A list here but a set in the live room, so repeated ids collapse on restore.
  std::vector<EntityId> subject_ids;

  static constexpr auto fields() {
    using R = RoomMemento;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      record_field("capacity", &R::capacity),
                      defaulted_field("subjectIds", &R::subject_ids)};
  }
  friend bool operator==(const RoomMemento&, const RoomMemento&) = default;
};

struct ElectiveBlockMemento {
  EntityId id;
  std::string name;
  std::vector<ElectiveSubjectAssignmentMemento> subject_assignments;
  // Becomes a set in the live block, which loses repeats and stored order; subject_assignments is
  // moved over as it is.
  std::vector<EntityId> participating_class_group_ids;
  // As with a room's capacity, the 0 is not a fallback for an absent key.
  std::int32_t weekly_slots_required = 0;
  // An absent key leaves the pattern as its default constructor makes it.
  BlockPattern block_pattern;

  static constexpr auto fields() {
    using R = ElectiveBlockMemento;
    return std::tuple{
        record_field("id", &R::id),
        record_field("name", &R::name),
        defaulted_field("subjectAssignments", &R::subject_assignments),
        defaulted_field("participatingClassGroupIds", &R::participating_class_group_ids),
        record_field("weeklySlotsRequired", &R::weekly_slots_required),
        defaulted_field("blockPattern", &R::block_pattern)};
  }
  friend bool operator==(const ElectiveBlockMemento&, const ElectiveBlockMemento&) = default;
};

// Flattens two choices of the live activity into flags: all_teachers selects everyone or a given
// list, and together selects Together or Independent scheduling.
struct ComplementaryActivityMemento {
  EntityId id;
  std::string name;
  // "code" comes before "color" here, unlike in SubjectMemento.
  std::optional<std::string> code;
  std::optional<std::string> color;
  // An absent key reads as 0, which the restore raises to 1.
  std::int32_t weekly_hours = 0;
  bool all_teachers = false;
  // Has an effect only while all_teachers is false; otherwise the restore ignores the list.
  std::vector<EntityId> teacher_ids;
  bool together = false;
  bool counts_as_teaching_load = false;

  static constexpr auto fields() {
    using R = ComplementaryActivityMemento;
    return std::tuple{record_field("id", &R::id),
                      record_field("name", &R::name),
                      record_field("code", &R::code),
                      record_field("color", &R::color),
                      defaulted_field("weeklyHours", &R::weekly_hours),
                      defaulted_field("allTeachers", &R::all_teachers),
                      defaulted_field("teacherIds", &R::teacher_ids),
                      defaulted_field("together", &R::together),
                      defaulted_field("countsAsTeachingLoad", &R::counts_as_teaching_load)};
  }
  friend bool operator==(const ComplementaryActivityMemento&,
                         const ComplementaryActivityMemento&) = default;
};

// The complete self-contained record of one school: 17 members in stored order.
struct SchoolMemento {
  // Also the input for the derived id of the legacy turn, so a record given another school id
  // would get another turn id.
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
  // Each pin refers by id to a time slot and to either a class group and subject or an elective
  // block, all of which the integrity check looks up in this same record.
  std::vector<RosterPin> roster_pins;
  RosteringObjectives rostering_objectives;
  std::vector<ComplementaryActivityMemento> complementary_activities;
  // If this is empty and a teacher has a weekly_on_call of 1 or more, the restore adds the legacy
  // turn and gives it to the slots.
  std::vector<TurnMemento> turns;

  // The first six keys are plain record fields and the other eleven are defaulted, so a record
  // written without "rooms" or "turns" reads as having none.
  static constexpr auto fields() {
    using R = SchoolMemento;
    return std::tuple{record_field("id", &R::id),
                      record_field("name", &R::name),
                      record_field("subjects", &R::subjects),
                      record_field("teachers", &R::teachers),
                      record_field("classGroups", &R::class_groups),
                      record_field("schedule", &R::schedule),
                      defaulted_field("rooms", &R::rooms),
                      defaulted_field("electives", &R::electives),
                      defaulted_field("simultaneousGroups", &R::simultaneous_groups),
                      defaulted_field("followsGroups", &R::follows_groups),
                      defaulted_field("teacherSlotAvoidances", &R::teacher_slot_avoidances),
                      defaulted_field("departments", &R::departments),
                      defaulted_field("classGroupSlotBlocks", &R::class_group_slot_blocks),
                      defaulted_field("rosterPins", &R::roster_pins),
                      defaulted_field("rosteringObjectives", &R::rostering_objectives),
                      defaulted_field("complementaryActivities", &R::complementary_activities),
                      defaulted_field("turns", &R::turns)};
  }
  // Lists compare element by element, so two records with the same members in a different order
  // are unequal.
  friend bool operator==(const SchoolMemento&, const SchoolMemento&) = default;
};

}  // namespace tessaryn::domain
