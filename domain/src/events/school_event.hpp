#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"
#include "domain/src/values/school_version.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// The kinds of recorded school change, one plain struct per kind, in declaration order. Each
// kind carries its place in that order (kIndex), its stored camelCase tag (kTag), its type name
// (kTypeName: the tag with an upper-case first letter) and its payload fields with their stored
// snake_case keys in stored order (fields()). A field of optional type may be null or absent
// in a stored payload; every other field is required.

struct SchoolRenamed {
  static constexpr std::size_t kIndex = 0;
  static constexpr std::string_view kTag = "schoolRenamed";
  static constexpr std::string_view kTypeName = "SchoolRenamed";
  static constexpr bool kUnit = false;

  std::string to;

  static constexpr auto fields() { return std::tuple{record_field("to", &SchoolRenamed::to)}; }
  friend bool operator==(const SchoolRenamed&, const SchoolRenamed&) = default;
};

struct RosteringObjectivesSet {
  static constexpr std::size_t kIndex = 1;
  static constexpr std::string_view kTag = "rosteringObjectivesSet";
  static constexpr std::string_view kTypeName = "RosteringObjectivesSet";
  static constexpr bool kUnit = false;

  RosteringObjectives objectives;

  static constexpr auto fields() {
    return std::tuple{record_field("objectives", &RosteringObjectivesSet::objectives)};
  }
  friend bool operator==(const RosteringObjectivesSet&, const RosteringObjectivesSet&) = default;
};

struct StateRestored {
  static constexpr std::size_t kIndex = 2;
  static constexpr std::string_view kTag = "stateRestored";
  static constexpr std::string_view kTypeName = "StateRestored";
  static constexpr bool kUnit = false;

  SchoolVersion to_version = 0;
  SchoolMemento memento;

  static constexpr auto fields() {
    return std::tuple{record_field("to_version", &StateRestored::to_version),
                      record_field("memento", &StateRestored::memento)};
  }
  friend bool operator==(const StateRestored&, const StateRestored&) = default;
};

struct SubjectAdded {
  static constexpr std::size_t kIndex = 3;
  static constexpr std::string_view kTag = "subjectAdded";
  static constexpr std::string_view kTypeName = "SubjectAdded";
  static constexpr bool kUnit = false;

  EntityId subject_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectAdded::subject_id),
                      record_field("name", &SubjectAdded::name)};
  }
  friend bool operator==(const SubjectAdded&, const SubjectAdded&) = default;
};

struct SubjectCreated {
  static constexpr std::size_t kIndex = 4;
  static constexpr std::string_view kTag = "subjectCreated";
  static constexpr std::string_view kTypeName = "SubjectCreated";
  static constexpr bool kUnit = false;

  EntityId subject_id;
  std::string name;
  std::optional<std::string> code;
  std::optional<SubjectColor> color;
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectCreated::subject_id),
                      record_field("name", &SubjectCreated::name),
                      record_field("code", &SubjectCreated::code),
                      record_field("color", &SubjectCreated::color),
                      record_field("department_id", &SubjectCreated::department_id)};
  }
  friend bool operator==(const SubjectCreated&, const SubjectCreated&) = default;
};

struct SubjectRenamed {
  static constexpr std::size_t kIndex = 5;
  static constexpr std::string_view kTag = "subjectRenamed";
  static constexpr std::string_view kTypeName = "SubjectRenamed";
  static constexpr bool kUnit = false;

  EntityId subject_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectRenamed::subject_id),
                      record_field("to", &SubjectRenamed::to)};
  }
  friend bool operator==(const SubjectRenamed&, const SubjectRenamed&) = default;
};

struct SubjectCodeChanged {
  static constexpr std::size_t kIndex = 6;
  static constexpr std::string_view kTag = "subjectCodeChanged";
  static constexpr std::string_view kTypeName = "SubjectCodeChanged";
  static constexpr bool kUnit = false;

  EntityId subject_id;
  std::string code;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectCodeChanged::subject_id),
                      record_field("code", &SubjectCodeChanged::code)};
  }
  friend bool operator==(const SubjectCodeChanged&, const SubjectCodeChanged&) = default;
};

struct SubjectColorChanged {
  static constexpr std::size_t kIndex = 7;
  static constexpr std::string_view kTag = "subjectColorChanged";
  static constexpr std::string_view kTypeName = "SubjectColorChanged";
  static constexpr bool kUnit = false;

  EntityId subject_id;
  SubjectColor color;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectColorChanged::subject_id),
                      record_field("color", &SubjectColorChanged::color)};
  }
  friend bool operator==(const SubjectColorChanged&, const SubjectColorChanged&) = default;
};

struct SubjectDepartmentSet {
  static constexpr std::size_t kIndex = 8;
  static constexpr std::string_view kTag = "subjectDepartmentSet";
  static constexpr std::string_view kTypeName = "SubjectDepartmentSet";
  static constexpr bool kUnit = false;

  EntityId subject_id;
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectDepartmentSet::subject_id),
                      record_field("department_id", &SubjectDepartmentSet::department_id)};
  }
  friend bool operator==(const SubjectDepartmentSet&, const SubjectDepartmentSet&) = default;
};

struct SubjectRemoved {
  static constexpr std::size_t kIndex = 9;
  static constexpr std::string_view kTag = "subjectRemoved";
  static constexpr std::string_view kTypeName = "SubjectRemoved";
  static constexpr bool kUnit = false;

  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectRemoved::subject_id)};
  }
  friend bool operator==(const SubjectRemoved&, const SubjectRemoved&) = default;
};

struct ComplementaryActivityAdded {
  static constexpr std::size_t kIndex = 10;
  static constexpr std::string_view kTag = "complementaryActivityAdded";
  static constexpr std::string_view kTypeName = "ComplementaryActivityAdded";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityAdded::activity_id),
                      record_field("name", &ComplementaryActivityAdded::name)};
  }
  friend bool operator==(const ComplementaryActivityAdded&,
                         const ComplementaryActivityAdded&) = default;
};

struct ComplementaryActivityCreated {
  static constexpr std::size_t kIndex = 11;
  static constexpr std::string_view kTag = "complementaryActivityCreated";
  static constexpr std::string_view kTypeName = "ComplementaryActivityCreated";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  std::string name;
  std::optional<std::string> code;
  std::optional<SubjectColor> color;
  std::int32_t weekly_hours = 0;
  bool all_teachers = false;
  std::vector<EntityId> teacher_ids;
  bool together = false;
  bool counts_as_teaching_load = false;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityCreated::activity_id),
                      record_field("name", &ComplementaryActivityCreated::name),
                      record_field("code", &ComplementaryActivityCreated::code),
                      record_field("color", &ComplementaryActivityCreated::color),
                      record_field("weekly_hours", &ComplementaryActivityCreated::weekly_hours),
                      record_field("all_teachers", &ComplementaryActivityCreated::all_teachers),
                      record_field("teacher_ids", &ComplementaryActivityCreated::teacher_ids),
                      record_field("together", &ComplementaryActivityCreated::together),
                      record_field("counts_as_teaching_load",
                                   &ComplementaryActivityCreated::counts_as_teaching_load)};
  }
  friend bool operator==(const ComplementaryActivityCreated&,
                         const ComplementaryActivityCreated&) = default;
};

struct ComplementaryActivityRenamed {
  static constexpr std::size_t kIndex = 12;
  static constexpr std::string_view kTag = "complementaryActivityRenamed";
  static constexpr std::string_view kTypeName = "ComplementaryActivityRenamed";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityRenamed::activity_id),
                      record_field("name", &ComplementaryActivityRenamed::name)};
  }
  friend bool operator==(const ComplementaryActivityRenamed&,
                         const ComplementaryActivityRenamed&) = default;
};

struct ComplementaryActivityCodeChanged {
  static constexpr std::size_t kIndex = 13;
  static constexpr std::string_view kTag = "complementaryActivityCodeChanged";
  static constexpr std::string_view kTypeName = "ComplementaryActivityCodeChanged";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  std::string code;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityCodeChanged::activity_id),
                      record_field("code", &ComplementaryActivityCodeChanged::code)};
  }
  friend bool operator==(const ComplementaryActivityCodeChanged&,
                         const ComplementaryActivityCodeChanged&) = default;
};

struct ComplementaryActivityColorChanged {
  static constexpr std::size_t kIndex = 14;
  static constexpr std::string_view kTag = "complementaryActivityColorChanged";
  static constexpr std::string_view kTypeName = "ComplementaryActivityColorChanged";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  SubjectColor color;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityColorChanged::activity_id),
                      record_field("color", &ComplementaryActivityColorChanged::color)};
  }
  friend bool operator==(const ComplementaryActivityColorChanged&,
                         const ComplementaryActivityColorChanged&) = default;
};

struct ComplementaryActivityWeeklyHoursSet {
  static constexpr std::size_t kIndex = 15;
  static constexpr std::string_view kTag = "complementaryActivityWeeklyHoursSet";
  static constexpr std::string_view kTypeName = "ComplementaryActivityWeeklyHoursSet";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  std::int32_t weekly_hours = 0;

  static constexpr auto fields() {
    return std::tuple{
        record_field("activity_id", &ComplementaryActivityWeeklyHoursSet::activity_id),
        record_field("weekly_hours", &ComplementaryActivityWeeklyHoursSet::weekly_hours)};
  }
  friend bool operator==(const ComplementaryActivityWeeklyHoursSet&,
                         const ComplementaryActivityWeeklyHoursSet&) = default;
};

struct ComplementaryActivityParticipantsSet {
  static constexpr std::size_t kIndex = 16;
  static constexpr std::string_view kTag = "complementaryActivityParticipantsSet";
  static constexpr std::string_view kTypeName = "ComplementaryActivityParticipantsSet";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  bool all_teachers = false;
  std::vector<EntityId> teacher_ids;

  static constexpr auto fields() {
    return std::tuple{
        record_field("activity_id", &ComplementaryActivityParticipantsSet::activity_id),
        record_field("all_teachers", &ComplementaryActivityParticipantsSet::all_teachers),
        record_field("teacher_ids", &ComplementaryActivityParticipantsSet::teacher_ids)};
  }
  friend bool operator==(const ComplementaryActivityParticipantsSet&,
                         const ComplementaryActivityParticipantsSet&) = default;
};

struct ComplementaryActivitySchedulingSet {
  static constexpr std::size_t kIndex = 17;
  static constexpr std::string_view kTag = "complementaryActivitySchedulingSet";
  static constexpr std::string_view kTypeName = "ComplementaryActivitySchedulingSet";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  ComplementaryScheduling scheduling = ComplementaryScheduling::Independent;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivitySchedulingSet::activity_id),
                      record_field("scheduling", &ComplementaryActivitySchedulingSet::scheduling)};
  }
  friend bool operator==(const ComplementaryActivitySchedulingSet&,
                         const ComplementaryActivitySchedulingSet&) = default;
};

struct ComplementaryActivityCountsAsTeachingLoadSet {
  static constexpr std::size_t kIndex = 18;
  static constexpr std::string_view kTag = "complementaryActivityCountsAsTeachingLoadSet";
  static constexpr std::string_view kTypeName = "ComplementaryActivityCountsAsTeachingLoadSet";
  static constexpr bool kUnit = false;

  EntityId activity_id;
  bool counts_as_teaching_load = false;

  static constexpr auto fields() {
    return std::tuple{
        record_field("activity_id", &ComplementaryActivityCountsAsTeachingLoadSet::activity_id),
        record_field("counts_as_teaching_load",
                     &ComplementaryActivityCountsAsTeachingLoadSet::counts_as_teaching_load)};
  }
  friend bool operator==(const ComplementaryActivityCountsAsTeachingLoadSet&,
                         const ComplementaryActivityCountsAsTeachingLoadSet&) = default;
};

struct ComplementaryActivityRemoved {
  static constexpr std::size_t kIndex = 19;
  static constexpr std::string_view kTag = "complementaryActivityRemoved";
  static constexpr std::string_view kTypeName = "ComplementaryActivityRemoved";
  static constexpr bool kUnit = false;

  EntityId activity_id;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityRemoved::activity_id)};
  }
  friend bool operator==(const ComplementaryActivityRemoved&,
                         const ComplementaryActivityRemoved&) = default;
};

struct TeacherAdded {
  static constexpr std::size_t kIndex = 20;
  static constexpr std::string_view kTag = "teacherAdded";
  static constexpr std::string_view kTypeName = "TeacherAdded";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  std::string id_card;
  std::string full_name;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherAdded::teacher_id),
                      record_field("id_card", &TeacherAdded::id_card),
                      record_field("full_name", &TeacherAdded::full_name)};
  }
  friend bool operator==(const TeacherAdded&, const TeacherAdded&) = default;
};

struct TeacherRenamed {
  static constexpr std::size_t kIndex = 21;
  static constexpr std::string_view kTag = "teacherRenamed";
  static constexpr std::string_view kTypeName = "TeacherRenamed";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherRenamed::teacher_id),
                      record_field("to", &TeacherRenamed::to)};
  }
  friend bool operator==(const TeacherRenamed&, const TeacherRenamed&) = default;
};

struct TeacherIdCardSet {
  static constexpr std::size_t kIndex = 22;
  static constexpr std::string_view kTag = "teacherIdCardSet";
  static constexpr std::string_view kTypeName = "TeacherIdCardSet";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  std::string id_card;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherIdCardSet::teacher_id),
                      record_field("id_card", &TeacherIdCardSet::id_card)};
  }
  friend bool operator==(const TeacherIdCardSet&, const TeacherIdCardSet&) = default;
};

struct TeacherTurnOnCallSet {
  static constexpr std::size_t kIndex = 23;
  static constexpr std::string_view kTag = "teacherTurnOnCallSet";
  static constexpr std::string_view kTypeName = "TeacherTurnOnCallSet";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  EntityId turn_id;
  std::int32_t count = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherTurnOnCallSet::teacher_id),
                      record_field("turn_id", &TeacherTurnOnCallSet::turn_id),
                      record_field("count", &TeacherTurnOnCallSet::count)};
  }
  friend bool operator==(const TeacherTurnOnCallSet&, const TeacherTurnOnCallSet&) = default;
};

struct TeacherWeeklyOnCallSet {
  static constexpr std::size_t kIndex = 24;
  static constexpr std::string_view kTag = "teacherWeeklyOnCallSet";
  static constexpr std::string_view kTypeName = "TeacherWeeklyOnCallSet";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  std::int32_t weekly_on_call = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherWeeklyOnCallSet::teacher_id),
                      record_field("weekly_on_call", &TeacherWeeklyOnCallSet::weekly_on_call)};
  }
  friend bool operator==(const TeacherWeeklyOnCallSet&, const TeacherWeeklyOnCallSet&) = default;
};

struct TeacherDepartmentSet {
  static constexpr std::size_t kIndex = 25;
  static constexpr std::string_view kTag = "teacherDepartmentSet";
  static constexpr std::string_view kTypeName = "TeacherDepartmentSet";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherDepartmentSet::teacher_id),
                      record_field("department_id", &TeacherDepartmentSet::department_id)};
  }
  friend bool operator==(const TeacherDepartmentSet&, const TeacherDepartmentSet&) = default;
};

struct TeacherRemoved {
  static constexpr std::size_t kIndex = 26;
  static constexpr std::string_view kTag = "teacherRemoved";
  static constexpr std::string_view kTypeName = "TeacherRemoved";
  static constexpr bool kUnit = false;

  EntityId teacher_id;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherRemoved::teacher_id)};
  }
  friend bool operator==(const TeacherRemoved&, const TeacherRemoved&) = default;
};

struct DepartmentAdded {
  static constexpr std::size_t kIndex = 27;
  static constexpr std::string_view kTag = "departmentAdded";
  static constexpr std::string_view kTypeName = "DepartmentAdded";
  static constexpr bool kUnit = false;

  EntityId department_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("department_id", &DepartmentAdded::department_id),
                      record_field("name", &DepartmentAdded::name)};
  }
  friend bool operator==(const DepartmentAdded&, const DepartmentAdded&) = default;
};

struct DepartmentRenamed {
  static constexpr std::size_t kIndex = 28;
  static constexpr std::string_view kTag = "departmentRenamed";
  static constexpr std::string_view kTypeName = "DepartmentRenamed";
  static constexpr bool kUnit = false;

  EntityId department_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("department_id", &DepartmentRenamed::department_id),
                      record_field("to", &DepartmentRenamed::to)};
  }
  friend bool operator==(const DepartmentRenamed&, const DepartmentRenamed&) = default;
};

struct DepartmentRemoved {
  static constexpr std::size_t kIndex = 29;
  static constexpr std::string_view kTag = "departmentRemoved";
  static constexpr std::string_view kTypeName = "DepartmentRemoved";
  static constexpr bool kUnit = false;

  EntityId department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("department_id", &DepartmentRemoved::department_id)};
  }
  friend bool operator==(const DepartmentRemoved&, const DepartmentRemoved&) = default;
};

struct TurnAdded {
  static constexpr std::size_t kIndex = 30;
  static constexpr std::string_view kTag = "turnAdded";
  static constexpr std::string_view kTypeName = "TurnAdded";
  static constexpr bool kUnit = false;

  EntityId turn_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("turn_id", &TurnAdded::turn_id),
                      record_field("name", &TurnAdded::name)};
  }
  friend bool operator==(const TurnAdded&, const TurnAdded&) = default;
};

struct TurnRenamed {
  static constexpr std::size_t kIndex = 31;
  static constexpr std::string_view kTag = "turnRenamed";
  static constexpr std::string_view kTypeName = "TurnRenamed";
  static constexpr bool kUnit = false;

  EntityId turn_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("turn_id", &TurnRenamed::turn_id),
                      record_field("to", &TurnRenamed::to)};
  }
  friend bool operator==(const TurnRenamed&, const TurnRenamed&) = default;
};

struct TurnRemoved {
  static constexpr std::size_t kIndex = 32;
  static constexpr std::string_view kTag = "turnRemoved";
  static constexpr std::string_view kTypeName = "TurnRemoved";
  static constexpr bool kUnit = false;

  EntityId turn_id;

  static constexpr auto fields() {
    return std::tuple{record_field("turn_id", &TurnRemoved::turn_id)};
  }
  friend bool operator==(const TurnRemoved&, const TurnRemoved&) = default;
};

struct TurnsReordered {
  static constexpr std::size_t kIndex = 33;
  static constexpr std::string_view kTag = "turnsReordered";
  static constexpr std::string_view kTypeName = "TurnsReordered";
  static constexpr bool kUnit = false;

  std::vector<EntityId> ordered_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("ordered_ids", &TurnsReordered::ordered_ids)};
  }
  friend bool operator==(const TurnsReordered&, const TurnsReordered&) = default;
};

struct ClassGroupAdded {
  static constexpr std::size_t kIndex = 34;
  static constexpr std::string_view kTag = "classGroupAdded";
  static constexpr std::string_view kTypeName = "ClassGroupAdded";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  std::string name;
  std::int32_t number_of_students = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupAdded::class_group_id),
                      record_field("name", &ClassGroupAdded::name),
                      record_field("number_of_students", &ClassGroupAdded::number_of_students)};
  }
  friend bool operator==(const ClassGroupAdded&, const ClassGroupAdded&) = default;
};

struct ClassGroupRenamed {
  static constexpr std::size_t kIndex = 35;
  static constexpr std::string_view kTag = "classGroupRenamed";
  static constexpr std::string_view kTypeName = "ClassGroupRenamed";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupRenamed::class_group_id),
                      record_field("to", &ClassGroupRenamed::to)};
  }
  friend bool operator==(const ClassGroupRenamed&, const ClassGroupRenamed&) = default;
};

struct ClassGroupSizeSet {
  static constexpr std::size_t kIndex = 36;
  static constexpr std::string_view kTag = "classGroupSizeSet";
  static constexpr std::string_view kTypeName = "ClassGroupSizeSet";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  std::int32_t number_of_students = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSizeSet::class_group_id),
                      record_field("number_of_students", &ClassGroupSizeSet::number_of_students)};
  }
  friend bool operator==(const ClassGroupSizeSet&, const ClassGroupSizeSet&) = default;
};

struct ClassGroupPreferredRoomSet {
  static constexpr std::size_t kIndex = 37;
  static constexpr std::string_view kTag = "classGroupPreferredRoomSet";
  static constexpr std::string_view kTypeName = "ClassGroupPreferredRoomSet";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  std::optional<EntityId> room_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupPreferredRoomSet::class_group_id),
                      record_field("room_id", &ClassGroupPreferredRoomSet::room_id)};
  }
  friend bool operator==(const ClassGroupPreferredRoomSet&,
                         const ClassGroupPreferredRoomSet&) = default;
};

struct ClassGroupRemoved {
  static constexpr std::size_t kIndex = 38;
  static constexpr std::string_view kTag = "classGroupRemoved";
  static constexpr std::string_view kTypeName = "ClassGroupRemoved";
  static constexpr bool kUnit = false;

  EntityId class_group_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupRemoved::class_group_id)};
  }
  friend bool operator==(const ClassGroupRemoved&, const ClassGroupRemoved&) = default;
};

struct WeeklySubjectRequirementAssigned {
  static constexpr std::size_t kIndex = 39;
  static constexpr std::string_view kTag = "weeklySubjectRequirementAssigned";
  static constexpr std::string_view kTypeName = "WeeklySubjectRequirementAssigned";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId subject_id;
  std::int32_t weekly_slots = 0;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &WeeklySubjectRequirementAssigned::class_group_id),
        record_field("subject_id", &WeeklySubjectRequirementAssigned::subject_id),
        record_field("weekly_slots", &WeeklySubjectRequirementAssigned::weekly_slots)};
  }
  friend bool operator==(const WeeklySubjectRequirementAssigned&,
                         const WeeklySubjectRequirementAssigned&) = default;
};

struct WeeklySubjectRequirementRemoved {
  static constexpr std::size_t kIndex = 40;
  static constexpr std::string_view kTag = "weeklySubjectRequirementRemoved";
  static constexpr std::string_view kTypeName = "WeeklySubjectRequirementRemoved";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &WeeklySubjectRequirementRemoved::class_group_id),
        record_field("subject_id", &WeeklySubjectRequirementRemoved::subject_id)};
  }
  friend bool operator==(const WeeklySubjectRequirementRemoved&,
                         const WeeklySubjectRequirementRemoved&) = default;
};

struct SubjectRequirementBlockPatternSet {
  static constexpr std::size_t kIndex = 41;
  static constexpr std::string_view kTag = "subjectRequirementBlockPatternSet";
  static constexpr std::string_view kTypeName = "SubjectRequirementBlockPatternSet";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId subject_id;
  BlockPattern block_pattern;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &SubjectRequirementBlockPatternSet::class_group_id),
        record_field("subject_id", &SubjectRequirementBlockPatternSet::subject_id),
        record_field("block_pattern", &SubjectRequirementBlockPatternSet::block_pattern)};
  }
  friend bool operator==(const SubjectRequirementBlockPatternSet&,
                         const SubjectRequirementBlockPatternSet&) = default;
};

struct ClassAssignmentsCleared {
  static constexpr std::size_t kIndex = 42;
  static constexpr std::string_view kTag = "classAssignmentsCleared";
  static constexpr std::string_view kTypeName = "ClassAssignmentsCleared";
  // The one unit kind: no payload record at all.
  static constexpr bool kUnit = true;

  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const ClassAssignmentsCleared&, const ClassAssignmentsCleared&) = default;
};

struct ClassGroupAssignmentsCopied {
  static constexpr std::size_t kIndex = 43;
  static constexpr std::string_view kTag = "classGroupAssignmentsCopied";
  static constexpr std::string_view kTypeName = "ClassGroupAssignmentsCopied";
  static constexpr bool kUnit = false;

  EntityId from_class_group_id;
  std::vector<EntityId> to_class_group_ids;

  static constexpr auto fields() {
    return std::tuple{
        record_field("from_class_group_id", &ClassGroupAssignmentsCopied::from_class_group_id),
        record_field("to_class_group_ids", &ClassGroupAssignmentsCopied::to_class_group_ids)};
  }
  friend bool operator==(const ClassGroupAssignmentsCopied&,
                         const ClassGroupAssignmentsCopied&) = default;
};

struct TeacherAssignedToClassGroup {
  static constexpr std::size_t kIndex = 44;
  static constexpr std::string_view kTag = "teacherAssignedToClassGroup";
  static constexpr std::string_view kTypeName = "TeacherAssignedToClassGroup";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId subject_id;
  EntityId teacher_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &TeacherAssignedToClassGroup::class_group_id),
                      record_field("subject_id", &TeacherAssignedToClassGroup::subject_id),
                      record_field("teacher_id", &TeacherAssignedToClassGroup::teacher_id)};
  }
  friend bool operator==(const TeacherAssignedToClassGroup&,
                         const TeacherAssignedToClassGroup&) = default;
};

struct TeacherRemovedFromClassGroup {
  static constexpr std::size_t kIndex = 45;
  static constexpr std::string_view kTag = "teacherRemovedFromClassGroup";
  static constexpr std::string_view kTypeName = "TeacherRemovedFromClassGroup";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId teacher_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &TeacherRemovedFromClassGroup::class_group_id),
                      record_field("teacher_id", &TeacherRemovedFromClassGroup::teacher_id)};
  }
  friend bool operator==(const TeacherRemovedFromClassGroup&,
                         const TeacherRemovedFromClassGroup&) = default;
};

struct TeacherRemovedFromClassGroupSubject {
  static constexpr std::size_t kIndex = 46;
  static constexpr std::string_view kTag = "teacherRemovedFromClassGroupSubject";
  static constexpr std::string_view kTypeName = "TeacherRemovedFromClassGroupSubject";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &TeacherRemovedFromClassGroupSubject::class_group_id),
        record_field("subject_id", &TeacherRemovedFromClassGroupSubject::subject_id)};
  }
  friend bool operator==(const TeacherRemovedFromClassGroupSubject&,
                         const TeacherRemovedFromClassGroupSubject&) = default;
};

struct CoTeacherAssignedToClassGroup {
  static constexpr std::size_t kIndex = 47;
  static constexpr std::string_view kTag = "coTeacherAssignedToClassGroup";
  static constexpr std::string_view kTypeName = "CoTeacherAssignedToClassGroup";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId subject_id;
  EntityId co_teacher_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &CoTeacherAssignedToClassGroup::class_group_id),
        record_field("subject_id", &CoTeacherAssignedToClassGroup::subject_id),
        record_field("co_teacher_id", &CoTeacherAssignedToClassGroup::co_teacher_id)};
  }
  friend bool operator==(const CoTeacherAssignedToClassGroup&,
                         const CoTeacherAssignedToClassGroup&) = default;
};

struct CoTeacherRemovedFromClassGroup {
  static constexpr std::size_t kIndex = 48;
  static constexpr std::string_view kTag = "coTeacherRemovedFromClassGroup";
  static constexpr std::string_view kTypeName = "CoTeacherRemovedFromClassGroup";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &CoTeacherRemovedFromClassGroup::class_group_id),
        record_field("subject_id", &CoTeacherRemovedFromClassGroup::subject_id)};
  }
  friend bool operator==(const CoTeacherRemovedFromClassGroup&,
                         const CoTeacherRemovedFromClassGroup&) = default;
};

struct RoomAdded {
  static constexpr std::size_t kIndex = 49;
  static constexpr std::string_view kTag = "roomAdded";
  static constexpr std::string_view kTypeName = "RoomAdded";
  static constexpr bool kUnit = false;

  EntityId room_id;
  std::string name;
  std::int32_t capacity = 0;
  std::vector<EntityId> subject_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomAdded::room_id),
                      record_field("name", &RoomAdded::name),
                      record_field("capacity", &RoomAdded::capacity),
                      record_field("subject_ids", &RoomAdded::subject_ids)};
  }
  friend bool operator==(const RoomAdded&, const RoomAdded&) = default;
};

struct RoomRenamed {
  static constexpr std::size_t kIndex = 50;
  static constexpr std::string_view kTag = "roomRenamed";
  static constexpr std::string_view kTypeName = "RoomRenamed";
  static constexpr bool kUnit = false;

  EntityId room_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomRenamed::room_id),
                      record_field("to", &RoomRenamed::to)};
  }
  friend bool operator==(const RoomRenamed&, const RoomRenamed&) = default;
};

struct RoomCapacitySet {
  static constexpr std::size_t kIndex = 51;
  static constexpr std::string_view kTag = "roomCapacitySet";
  static constexpr std::string_view kTypeName = "RoomCapacitySet";
  static constexpr bool kUnit = false;

  EntityId room_id;
  std::int32_t capacity = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomCapacitySet::room_id),
                      record_field("capacity", &RoomCapacitySet::capacity)};
  }
  friend bool operator==(const RoomCapacitySet&, const RoomCapacitySet&) = default;
};

struct RoomSubjectsSet {
  static constexpr std::size_t kIndex = 52;
  static constexpr std::string_view kTag = "roomSubjectsSet";
  static constexpr std::string_view kTypeName = "RoomSubjectsSet";
  static constexpr bool kUnit = false;

  EntityId room_id;
  std::vector<EntityId> subject_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomSubjectsSet::room_id),
                      record_field("subject_ids", &RoomSubjectsSet::subject_ids)};
  }
  friend bool operator==(const RoomSubjectsSet&, const RoomSubjectsSet&) = default;
};

struct RoomRemoved {
  static constexpr std::size_t kIndex = 53;
  static constexpr std::string_view kTag = "roomRemoved";
  static constexpr std::string_view kTypeName = "RoomRemoved";
  static constexpr bool kUnit = false;

  EntityId room_id;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomRemoved::room_id)};
  }
  friend bool operator==(const RoomRemoved&, const RoomRemoved&) = default;
};

struct TimeSlotAdded {
  static constexpr std::size_t kIndex = 54;
  static constexpr std::string_view kTag = "timeSlotAdded";
  static constexpr std::string_view kTypeName = "TimeSlotAdded";
  static constexpr bool kUnit = false;

  EntityId time_slot_id;
  DayOfWeek day_of_week = DayOfWeek::Monday;
  TimeOfDay start_time;
  TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  SlotKind kind = SlotKind::Class;

  static constexpr auto fields() {
    return std::tuple{
        record_field("time_slot_id", &TimeSlotAdded::time_slot_id),
        record_field("day_of_week", &TimeSlotAdded::day_of_week),
        record_field("start_time", &TimeSlotAdded::start_time),
        record_field("end_time", &TimeSlotAdded::end_time),
        record_field("on_call_teachers_required", &TimeSlotAdded::on_call_teachers_required),
        record_field("kind", &TimeSlotAdded::kind)};
  }
  friend bool operator==(const TimeSlotAdded&, const TimeSlotAdded&) = default;
};

struct TimeSlotsAddedToDays {
  static constexpr std::size_t kIndex = 55;
  static constexpr std::string_view kTag = "timeSlotsAddedToDays";
  static constexpr std::string_view kTypeName = "TimeSlotsAddedToDays";
  static constexpr bool kUnit = false;

  std::vector<DayOfWeek> days;
  TimeOfDay start_time;
  TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  SlotKind kind = SlotKind::Class;
  std::vector<EntityId> generated_ids;

  static constexpr auto fields() {
    return std::tuple{
        record_field("days", &TimeSlotsAddedToDays::days),
        record_field("start_time", &TimeSlotsAddedToDays::start_time),
        record_field("end_time", &TimeSlotsAddedToDays::end_time),
        record_field("on_call_teachers_required", &TimeSlotsAddedToDays::on_call_teachers_required),
        record_field("kind", &TimeSlotsAddedToDays::kind),
        record_field("generated_ids", &TimeSlotsAddedToDays::generated_ids)};
  }
  friend bool operator==(const TimeSlotsAddedToDays&, const TimeSlotsAddedToDays&) = default;
};

struct DayTimeSlotsCopied {
  static constexpr std::size_t kIndex = 56;
  static constexpr std::string_view kTag = "dayTimeSlotsCopied";
  static constexpr std::string_view kTypeName = "DayTimeSlotsCopied";
  static constexpr bool kUnit = false;

  DayOfWeek from_day = DayOfWeek::Monday;
  std::vector<DayOfWeek> to_days;
  std::vector<EntityId> generated_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("from_day", &DayTimeSlotsCopied::from_day),
                      record_field("to_days", &DayTimeSlotsCopied::to_days),
                      record_field("generated_ids", &DayTimeSlotsCopied::generated_ids)};
  }
  friend bool operator==(const DayTimeSlotsCopied&, const DayTimeSlotsCopied&) = default;
};

struct TimeSlotOnCallTeachersRequiredSet {
  static constexpr std::size_t kIndex = 57;
  static constexpr std::string_view kTag = "timeSlotOnCallTeachersRequiredSet";
  static constexpr std::string_view kTypeName = "TimeSlotOnCallTeachersRequiredSet";
  static constexpr bool kUnit = false;

  EntityId time_slot_id;
  std::int32_t on_call_teachers_required = 0;

  static constexpr auto fields() {
    return std::tuple{
        record_field("time_slot_id", &TimeSlotOnCallTeachersRequiredSet::time_slot_id),
        record_field("on_call_teachers_required",
                     &TimeSlotOnCallTeachersRequiredSet::on_call_teachers_required)};
  }
  friend bool operator==(const TimeSlotOnCallTeachersRequiredSet&,
                         const TimeSlotOnCallTeachersRequiredSet&) = default;
};

struct TimeSlotTurnSet {
  static constexpr std::size_t kIndex = 58;
  static constexpr std::string_view kTag = "timeSlotTurnSet";
  static constexpr std::string_view kTypeName = "TimeSlotTurnSet";
  static constexpr bool kUnit = false;

  EntityId time_slot_id;
  std::optional<EntityId> turn_id;

  static constexpr auto fields() {
    return std::tuple{record_field("time_slot_id", &TimeSlotTurnSet::time_slot_id),
                      record_field("turn_id", &TimeSlotTurnSet::turn_id)};
  }
  friend bool operator==(const TimeSlotTurnSet&, const TimeSlotTurnSet&) = default;
};

struct TimeSlotsTurnSet {
  static constexpr std::size_t kIndex = 59;
  static constexpr std::string_view kTag = "timeSlotsTurnSet";
  static constexpr std::string_view kTypeName = "TimeSlotsTurnSet";
  static constexpr bool kUnit = false;

  std::vector<EntityId> time_slot_ids;
  std::optional<EntityId> turn_id;

  static constexpr auto fields() {
    return std::tuple{record_field("time_slot_ids", &TimeSlotsTurnSet::time_slot_ids),
                      record_field("turn_id", &TimeSlotsTurnSet::turn_id)};
  }
  friend bool operator==(const TimeSlotsTurnSet&, const TimeSlotsTurnSet&) = default;
};

struct TimeSlotRemoved {
  static constexpr std::size_t kIndex = 60;
  static constexpr std::string_view kTag = "timeSlotRemoved";
  static constexpr std::string_view kTypeName = "TimeSlotRemoved";
  static constexpr bool kUnit = false;

  EntityId time_slot_id;

  static constexpr auto fields() {
    return std::tuple{record_field("time_slot_id", &TimeSlotRemoved::time_slot_id)};
  }
  friend bool operator==(const TimeSlotRemoved&, const TimeSlotRemoved&) = default;
};

struct TeacherSlotAvoidanceSet {
  static constexpr std::size_t kIndex = 61;
  static constexpr std::string_view kTag = "teacherSlotAvoidanceSet";
  static constexpr std::string_view kTypeName = "TeacherSlotAvoidanceSet";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  EntityId time_slot_id;
  TeacherSlotAvoidanceLevel level = TeacherSlotAvoidanceLevel::Soft;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherSlotAvoidanceSet::teacher_id),
                      record_field("time_slot_id", &TeacherSlotAvoidanceSet::time_slot_id),
                      record_field("level", &TeacherSlotAvoidanceSet::level)};
  }
  friend bool operator==(const TeacherSlotAvoidanceSet&, const TeacherSlotAvoidanceSet&) = default;
};

struct TeacherSlotAvoidanceCleared {
  static constexpr std::size_t kIndex = 62;
  static constexpr std::string_view kTag = "teacherSlotAvoidanceCleared";
  static constexpr std::string_view kTypeName = "TeacherSlotAvoidanceCleared";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  EntityId time_slot_id;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherSlotAvoidanceCleared::teacher_id),
                      record_field("time_slot_id", &TeacherSlotAvoidanceCleared::time_slot_id)};
  }
  friend bool operator==(const TeacherSlotAvoidanceCleared&,
                         const TeacherSlotAvoidanceCleared&) = default;
};

struct TeacherSlotAvoidancesSet {
  static constexpr std::size_t kIndex = 63;
  static constexpr std::string_view kTag = "teacherSlotAvoidancesSet";
  static constexpr std::string_view kTypeName = "TeacherSlotAvoidancesSet";
  static constexpr bool kUnit = false;

  EntityId teacher_id;
  std::vector<EntityId> time_slot_ids;
  std::optional<TeacherSlotAvoidanceLevel> level;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherSlotAvoidancesSet::teacher_id),
                      record_field("time_slot_ids", &TeacherSlotAvoidancesSet::time_slot_ids),
                      record_field("level", &TeacherSlotAvoidancesSet::level)};
  }
  friend bool operator==(const TeacherSlotAvoidancesSet&,
                         const TeacherSlotAvoidancesSet&) = default;
};

struct RosterSlotPinned {
  static constexpr std::size_t kIndex = 64;
  static constexpr std::string_view kTag = "rosterSlotPinned";
  static constexpr std::string_view kTypeName = "RosterSlotPinned";
  static constexpr bool kUnit = false;

  RosterPin pin;

  static constexpr auto fields() { return std::tuple{record_field("pin", &RosterSlotPinned::pin)}; }
  friend bool operator==(const RosterSlotPinned&, const RosterSlotPinned&) = default;
};

struct RosterSlotUnpinned {
  static constexpr std::size_t kIndex = 65;
  static constexpr std::string_view kTag = "rosterSlotUnpinned";
  static constexpr std::string_view kTypeName = "RosterSlotUnpinned";
  static constexpr bool kUnit = false;

  RosterPin pin;

  static constexpr auto fields() {
    return std::tuple{record_field("pin", &RosterSlotUnpinned::pin)};
  }
  friend bool operator==(const RosterSlotUnpinned&, const RosterSlotUnpinned&) = default;
};

struct RosterSlotsPinned {
  static constexpr std::size_t kIndex = 66;
  static constexpr std::string_view kTag = "rosterSlotsPinned";
  static constexpr std::string_view kTypeName = "RosterSlotsPinned";
  static constexpr bool kUnit = false;

  std::vector<RosterPin> pins;

  static constexpr auto fields() {
    return std::tuple{record_field("pins", &RosterSlotsPinned::pins)};
  }
  friend bool operator==(const RosterSlotsPinned&, const RosterSlotsPinned&) = default;
};

struct RosterSlotsUnpinned {
  static constexpr std::size_t kIndex = 67;
  static constexpr std::string_view kTag = "rosterSlotsUnpinned";
  static constexpr std::string_view kTypeName = "RosterSlotsUnpinned";
  static constexpr bool kUnit = false;

  std::vector<RosterPin> pins;

  static constexpr auto fields() {
    return std::tuple{record_field("pins", &RosterSlotsUnpinned::pins)};
  }
  friend bool operator==(const RosterSlotsUnpinned&, const RosterSlotsUnpinned&) = default;
};

struct RosterPinsCleared {
  static constexpr std::size_t kIndex = 68;
  static constexpr std::string_view kTag = "rosterPinsCleared";
  static constexpr std::string_view kTypeName = "RosterPinsCleared";
  static constexpr bool kUnit = false;

  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const RosterPinsCleared&, const RosterPinsCleared&) = default;
};

struct ClassGroupSlotBlocked {
  static constexpr std::size_t kIndex = 69;
  static constexpr std::string_view kTag = "classGroupSlotBlocked";
  static constexpr std::string_view kTypeName = "ClassGroupSlotBlocked";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId time_slot_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSlotBlocked::class_group_id),
                      record_field("time_slot_id", &ClassGroupSlotBlocked::time_slot_id)};
  }
  friend bool operator==(const ClassGroupSlotBlocked&, const ClassGroupSlotBlocked&) = default;
};

struct ClassGroupSlotUnblocked {
  static constexpr std::size_t kIndex = 70;
  static constexpr std::string_view kTag = "classGroupSlotUnblocked";
  static constexpr std::string_view kTypeName = "ClassGroupSlotUnblocked";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  EntityId time_slot_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSlotUnblocked::class_group_id),
                      record_field("time_slot_id", &ClassGroupSlotUnblocked::time_slot_id)};
  }
  friend bool operator==(const ClassGroupSlotUnblocked&, const ClassGroupSlotUnblocked&) = default;
};

struct ClassGroupSlotBlocksSet {
  static constexpr std::size_t kIndex = 71;
  static constexpr std::string_view kTag = "classGroupSlotBlocksSet";
  static constexpr std::string_view kTypeName = "ClassGroupSlotBlocksSet";
  static constexpr bool kUnit = false;

  EntityId class_group_id;
  std::vector<EntityId> time_slot_ids;
  bool blocked = false;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSlotBlocksSet::class_group_id),
                      record_field("time_slot_ids", &ClassGroupSlotBlocksSet::time_slot_ids),
                      record_field("blocked", &ClassGroupSlotBlocksSet::blocked)};
  }
  friend bool operator==(const ClassGroupSlotBlocksSet&, const ClassGroupSlotBlocksSet&) = default;
};

struct ElectiveBlockAdded {
  static constexpr std::size_t kIndex = 72;
  static constexpr std::string_view kTag = "electiveBlockAdded";
  static constexpr std::string_view kTypeName = "ElectiveBlockAdded";
  static constexpr bool kUnit = false;

  EntityId block_id;
  std::string name;
  std::vector<ElectiveSubjectAssignment> subject_assignments;
  std::vector<EntityId> participating_class_group_ids;
  std::int32_t weekly_slots_required = 0;

  static constexpr auto fields() {
    return std::tuple{
        record_field("block_id", &ElectiveBlockAdded::block_id),
        record_field("name", &ElectiveBlockAdded::name),
        record_field("subject_assignments", &ElectiveBlockAdded::subject_assignments),
        record_field("participating_class_group_ids",
                     &ElectiveBlockAdded::participating_class_group_ids),
        record_field("weekly_slots_required", &ElectiveBlockAdded::weekly_slots_required)};
  }
  friend bool operator==(const ElectiveBlockAdded&, const ElectiveBlockAdded&) = default;
};

struct ElectiveBlockRenamed {
  static constexpr std::size_t kIndex = 73;
  static constexpr std::string_view kTag = "electiveBlockRenamed";
  static constexpr std::string_view kTypeName = "ElectiveBlockRenamed";
  static constexpr bool kUnit = false;

  EntityId block_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockRenamed::block_id),
                      record_field("to", &ElectiveBlockRenamed::to)};
  }
  friend bool operator==(const ElectiveBlockRenamed&, const ElectiveBlockRenamed&) = default;
};

struct ElectiveBlockSubjectsSet {
  static constexpr std::size_t kIndex = 74;
  static constexpr std::string_view kTag = "electiveBlockSubjectsSet";
  static constexpr std::string_view kTypeName = "ElectiveBlockSubjectsSet";
  static constexpr bool kUnit = false;

  EntityId block_id;
  std::vector<ElectiveSubjectAssignment> subject_assignments;

  static constexpr auto fields() {
    return std::tuple{
        record_field("block_id", &ElectiveBlockSubjectsSet::block_id),
        record_field("subject_assignments", &ElectiveBlockSubjectsSet::subject_assignments)};
  }
  friend bool operator==(const ElectiveBlockSubjectsSet&,
                         const ElectiveBlockSubjectsSet&) = default;
};

struct ElectiveBlockParticipantsSet {
  static constexpr std::size_t kIndex = 75;
  static constexpr std::string_view kTag = "electiveBlockParticipantsSet";
  static constexpr std::string_view kTypeName = "ElectiveBlockParticipantsSet";
  static constexpr bool kUnit = false;

  EntityId block_id;
  std::vector<EntityId> participating_class_group_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockParticipantsSet::block_id),
                      record_field("participating_class_group_ids",
                                   &ElectiveBlockParticipantsSet::participating_class_group_ids)};
  }
  friend bool operator==(const ElectiveBlockParticipantsSet&,
                         const ElectiveBlockParticipantsSet&) = default;
};

struct ElectiveBlockWeeklySlotsSet {
  static constexpr std::size_t kIndex = 76;
  static constexpr std::string_view kTag = "electiveBlockWeeklySlotsSet";
  static constexpr std::string_view kTypeName = "ElectiveBlockWeeklySlotsSet";
  static constexpr bool kUnit = false;

  EntityId block_id;
  std::int32_t weekly_slots = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockWeeklySlotsSet::block_id),
                      record_field("weekly_slots", &ElectiveBlockWeeklySlotsSet::weekly_slots)};
  }
  friend bool operator==(const ElectiveBlockWeeklySlotsSet&,
                         const ElectiveBlockWeeklySlotsSet&) = default;
};

struct ElectiveBlockBlockPatternSet {
  static constexpr std::size_t kIndex = 77;
  static constexpr std::string_view kTag = "electiveBlockBlockPatternSet";
  static constexpr std::string_view kTypeName = "ElectiveBlockBlockPatternSet";
  static constexpr bool kUnit = false;

  EntityId block_id;
  BlockPattern block_pattern;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockBlockPatternSet::block_id),
                      record_field("block_pattern", &ElectiveBlockBlockPatternSet::block_pattern)};
  }
  friend bool operator==(const ElectiveBlockBlockPatternSet&,
                         const ElectiveBlockBlockPatternSet&) = default;
};

struct ElectiveBlockSubjectTeacherSet {
  static constexpr std::size_t kIndex = 78;
  static constexpr std::string_view kTag = "electiveBlockSubjectTeacherSet";
  static constexpr std::string_view kTypeName = "ElectiveBlockSubjectTeacherSet";
  static constexpr bool kUnit = false;

  EntityId block_id;
  EntityId subject_id;
  std::optional<EntityId> teacher_id;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockSubjectTeacherSet::block_id),
                      record_field("subject_id", &ElectiveBlockSubjectTeacherSet::subject_id),
                      record_field("teacher_id", &ElectiveBlockSubjectTeacherSet::teacher_id)};
  }
  friend bool operator==(const ElectiveBlockSubjectTeacherSet&,
                         const ElectiveBlockSubjectTeacherSet&) = default;
};

struct ElectiveSubjectCoTeacherAssigned {
  static constexpr std::size_t kIndex = 79;
  static constexpr std::string_view kTag = "electiveSubjectCoTeacherAssigned";
  static constexpr std::string_view kTypeName = "ElectiveSubjectCoTeacherAssigned";
  static constexpr bool kUnit = false;

  EntityId block_id;
  EntityId subject_id;
  EntityId co_teacher_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("block_id", &ElectiveSubjectCoTeacherAssigned::block_id),
        record_field("subject_id", &ElectiveSubjectCoTeacherAssigned::subject_id),
        record_field("co_teacher_id", &ElectiveSubjectCoTeacherAssigned::co_teacher_id)};
  }
  friend bool operator==(const ElectiveSubjectCoTeacherAssigned&,
                         const ElectiveSubjectCoTeacherAssigned&) = default;
};

struct ElectiveSubjectCoTeacherRemoved {
  static constexpr std::size_t kIndex = 80;
  static constexpr std::string_view kTag = "electiveSubjectCoTeacherRemoved";
  static constexpr std::string_view kTypeName = "ElectiveSubjectCoTeacherRemoved";
  static constexpr bool kUnit = false;

  EntityId block_id;
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveSubjectCoTeacherRemoved::block_id),
                      record_field("subject_id", &ElectiveSubjectCoTeacherRemoved::subject_id)};
  }
  friend bool operator==(const ElectiveSubjectCoTeacherRemoved&,
                         const ElectiveSubjectCoTeacherRemoved&) = default;
};

struct ElectiveBlockRemoved {
  static constexpr std::size_t kIndex = 81;
  static constexpr std::string_view kTag = "electiveBlockRemoved";
  static constexpr std::string_view kTypeName = "ElectiveBlockRemoved";
  static constexpr bool kUnit = false;

  EntityId block_id;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockRemoved::block_id)};
  }
  friend bool operator==(const ElectiveBlockRemoved&, const ElectiveBlockRemoved&) = default;
};

struct SimultaneousGroupAdded {
  static constexpr std::size_t kIndex = 82;
  static constexpr std::string_view kTag = "simultaneousGroupAdded";
  static constexpr std::string_view kTypeName = "SimultaneousGroupAdded";
  static constexpr bool kUnit = false;

  EntityId group_id;
  std::string name;
  std::vector<SimultaneousMember> members;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupAdded::group_id),
                      record_field("name", &SimultaneousGroupAdded::name),
                      record_field("members", &SimultaneousGroupAdded::members)};
  }
  friend bool operator==(const SimultaneousGroupAdded&, const SimultaneousGroupAdded&) = default;
};

struct SimultaneousGroupRenamed {
  static constexpr std::size_t kIndex = 83;
  static constexpr std::string_view kTag = "simultaneousGroupRenamed";
  static constexpr std::string_view kTypeName = "SimultaneousGroupRenamed";
  static constexpr bool kUnit = false;

  EntityId group_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupRenamed::group_id),
                      record_field("to", &SimultaneousGroupRenamed::to)};
  }
  friend bool operator==(const SimultaneousGroupRenamed&,
                         const SimultaneousGroupRenamed&) = default;
};

struct SimultaneousGroupMembersSet {
  static constexpr std::size_t kIndex = 84;
  static constexpr std::string_view kTag = "simultaneousGroupMembersSet";
  static constexpr std::string_view kTypeName = "SimultaneousGroupMembersSet";
  static constexpr bool kUnit = false;

  EntityId group_id;
  std::vector<SimultaneousMember> members;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupMembersSet::group_id),
                      record_field("members", &SimultaneousGroupMembersSet::members)};
  }
  friend bool operator==(const SimultaneousGroupMembersSet&,
                         const SimultaneousGroupMembersSet&) = default;
};

struct SimultaneousGroupPatternSet {
  static constexpr std::size_t kIndex = 85;
  static constexpr std::string_view kTag = "simultaneousGroupPatternSet";
  static constexpr std::string_view kTypeName = "SimultaneousGroupPatternSet";
  static constexpr bool kUnit = false;

  EntityId group_id;
  BlockPattern block_pattern;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupPatternSet::group_id),
                      record_field("block_pattern", &SimultaneousGroupPatternSet::block_pattern)};
  }
  friend bool operator==(const SimultaneousGroupPatternSet&,
                         const SimultaneousGroupPatternSet&) = default;
};

struct SimultaneousGroupRemoved {
  static constexpr std::size_t kIndex = 86;
  static constexpr std::string_view kTag = "simultaneousGroupRemoved";
  static constexpr std::string_view kTypeName = "SimultaneousGroupRemoved";
  static constexpr bool kUnit = false;

  EntityId group_id;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupRemoved::group_id)};
  }
  friend bool operator==(const SimultaneousGroupRemoved&,
                         const SimultaneousGroupRemoved&) = default;
};

struct FollowsGroupAdded {
  static constexpr std::size_t kIndex = 87;
  static constexpr std::string_view kTag = "followsGroupAdded";
  static constexpr std::string_view kTypeName = "FollowsGroupAdded";
  static constexpr bool kUnit = false;

  EntityId group_id;
  std::string name;
  FollowsMember before;
  FollowsMember after;
  bool allow_break = false;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupAdded::group_id),
                      record_field("name", &FollowsGroupAdded::name),
                      record_field("before", &FollowsGroupAdded::before),
                      record_field("after", &FollowsGroupAdded::after),
                      record_field("allow_break", &FollowsGroupAdded::allow_break)};
  }
  friend bool operator==(const FollowsGroupAdded&, const FollowsGroupAdded&) = default;
};

struct FollowsGroupRenamed {
  static constexpr std::size_t kIndex = 88;
  static constexpr std::string_view kTag = "followsGroupRenamed";
  static constexpr std::string_view kTypeName = "FollowsGroupRenamed";
  static constexpr bool kUnit = false;

  EntityId group_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupRenamed::group_id),
                      record_field("to", &FollowsGroupRenamed::to)};
  }
  friend bool operator==(const FollowsGroupRenamed&, const FollowsGroupRenamed&) = default;
};

struct FollowsGroupMembersSet {
  static constexpr std::size_t kIndex = 89;
  static constexpr std::string_view kTag = "followsGroupMembersSet";
  static constexpr std::string_view kTypeName = "FollowsGroupMembersSet";
  static constexpr bool kUnit = false;

  EntityId group_id;
  FollowsMember before;
  FollowsMember after;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupMembersSet::group_id),
                      record_field("before", &FollowsGroupMembersSet::before),
                      record_field("after", &FollowsGroupMembersSet::after)};
  }
  friend bool operator==(const FollowsGroupMembersSet&, const FollowsGroupMembersSet&) = default;
};

struct FollowsGroupAllowBreakSet {
  static constexpr std::size_t kIndex = 90;
  static constexpr std::string_view kTag = "followsGroupAllowBreakSet";
  static constexpr std::string_view kTypeName = "FollowsGroupAllowBreakSet";
  static constexpr bool kUnit = false;

  EntityId group_id;
  bool allow_break = false;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupAllowBreakSet::group_id),
                      record_field("allow_break", &FollowsGroupAllowBreakSet::allow_break)};
  }
  friend bool operator==(const FollowsGroupAllowBreakSet&,
                         const FollowsGroupAllowBreakSet&) = default;
};

struct FollowsGroupRemoved {
  static constexpr std::size_t kIndex = 91;
  static constexpr std::string_view kTag = "followsGroupRemoved";
  static constexpr std::string_view kTypeName = "FollowsGroupRemoved";
  static constexpr bool kUnit = false;

  EntityId group_id;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupRemoved::group_id)};
  }
  friend bool operator==(const FollowsGroupRemoved&, const FollowsGroupRemoved&) = default;
};

using SchoolEventKind = std::variant<
    SchoolRenamed, RosteringObjectivesSet, StateRestored, SubjectAdded, SubjectCreated,
    SubjectRenamed, SubjectCodeChanged, SubjectColorChanged, SubjectDepartmentSet, SubjectRemoved,
    ComplementaryActivityAdded, ComplementaryActivityCreated, ComplementaryActivityRenamed,
    ComplementaryActivityCodeChanged, ComplementaryActivityColorChanged,
    ComplementaryActivityWeeklyHoursSet, ComplementaryActivityParticipantsSet,
    ComplementaryActivitySchedulingSet, ComplementaryActivityCountsAsTeachingLoadSet,
    ComplementaryActivityRemoved, TeacherAdded, TeacherRenamed, TeacherIdCardSet,
    TeacherTurnOnCallSet, TeacherWeeklyOnCallSet, TeacherDepartmentSet, TeacherRemoved,
    DepartmentAdded, DepartmentRenamed, DepartmentRemoved, TurnAdded, TurnRenamed, TurnRemoved,
    TurnsReordered, ClassGroupAdded, ClassGroupRenamed, ClassGroupSizeSet,
    ClassGroupPreferredRoomSet, ClassGroupRemoved, WeeklySubjectRequirementAssigned,
    WeeklySubjectRequirementRemoved, SubjectRequirementBlockPatternSet, ClassAssignmentsCleared,
    ClassGroupAssignmentsCopied, TeacherAssignedToClassGroup, TeacherRemovedFromClassGroup,
    TeacherRemovedFromClassGroupSubject, CoTeacherAssignedToClassGroup,
    CoTeacherRemovedFromClassGroup, RoomAdded, RoomRenamed, RoomCapacitySet, RoomSubjectsSet,
    RoomRemoved, TimeSlotAdded, TimeSlotsAddedToDays, DayTimeSlotsCopied,
    TimeSlotOnCallTeachersRequiredSet, TimeSlotTurnSet, TimeSlotsTurnSet, TimeSlotRemoved,
    TeacherSlotAvoidanceSet, TeacherSlotAvoidanceCleared, TeacherSlotAvoidancesSet,
    RosterSlotPinned, RosterSlotUnpinned, RosterSlotsPinned, RosterSlotsUnpinned, RosterPinsCleared,
    ClassGroupSlotBlocked, ClassGroupSlotUnblocked, ClassGroupSlotBlocksSet, ElectiveBlockAdded,
    ElectiveBlockRenamed, ElectiveBlockSubjectsSet, ElectiveBlockParticipantsSet,
    ElectiveBlockWeeklySlotsSet, ElectiveBlockBlockPatternSet, ElectiveBlockSubjectTeacherSet,
    ElectiveSubjectCoTeacherAssigned, ElectiveSubjectCoTeacherRemoved, ElectiveBlockRemoved,
    SimultaneousGroupAdded, SimultaneousGroupRenamed, SimultaneousGroupMembersSet,
    SimultaneousGroupPatternSet, SimultaneousGroupRemoved, FollowsGroupAdded, FollowsGroupRenamed,
    FollowsGroupMembersSet, FollowsGroupAllowBreakSet, FollowsGroupRemoved>;

inline constexpr std::size_t kSchoolEventKindCount = 92;
static_assert(std::variant_size_v<SchoolEventKind> == kSchoolEventKindCount);

// The stored tags in declaration order: position i holds the tag of kind i.
inline constexpr std::array<std::string_view, kSchoolEventKindCount> kSchoolEventTags = {
    SchoolRenamed::kTag,
    RosteringObjectivesSet::kTag,
    StateRestored::kTag,
    SubjectAdded::kTag,
    SubjectCreated::kTag,
    SubjectRenamed::kTag,
    SubjectCodeChanged::kTag,
    SubjectColorChanged::kTag,
    SubjectDepartmentSet::kTag,
    SubjectRemoved::kTag,
    ComplementaryActivityAdded::kTag,
    ComplementaryActivityCreated::kTag,
    ComplementaryActivityRenamed::kTag,
    ComplementaryActivityCodeChanged::kTag,
    ComplementaryActivityColorChanged::kTag,
    ComplementaryActivityWeeklyHoursSet::kTag,
    ComplementaryActivityParticipantsSet::kTag,
    ComplementaryActivitySchedulingSet::kTag,
    ComplementaryActivityCountsAsTeachingLoadSet::kTag,
    ComplementaryActivityRemoved::kTag,
    TeacherAdded::kTag,
    TeacherRenamed::kTag,
    TeacherIdCardSet::kTag,
    TeacherTurnOnCallSet::kTag,
    TeacherWeeklyOnCallSet::kTag,
    TeacherDepartmentSet::kTag,
    TeacherRemoved::kTag,
    DepartmentAdded::kTag,
    DepartmentRenamed::kTag,
    DepartmentRemoved::kTag,
    TurnAdded::kTag,
    TurnRenamed::kTag,
    TurnRemoved::kTag,
    TurnsReordered::kTag,
    ClassGroupAdded::kTag,
    ClassGroupRenamed::kTag,
    ClassGroupSizeSet::kTag,
    ClassGroupPreferredRoomSet::kTag,
    ClassGroupRemoved::kTag,
    WeeklySubjectRequirementAssigned::kTag,
    WeeklySubjectRequirementRemoved::kTag,
    SubjectRequirementBlockPatternSet::kTag,
    ClassAssignmentsCleared::kTag,
    ClassGroupAssignmentsCopied::kTag,
    TeacherAssignedToClassGroup::kTag,
    TeacherRemovedFromClassGroup::kTag,
    TeacherRemovedFromClassGroupSubject::kTag,
    CoTeacherAssignedToClassGroup::kTag,
    CoTeacherRemovedFromClassGroup::kTag,
    RoomAdded::kTag,
    RoomRenamed::kTag,
    RoomCapacitySet::kTag,
    RoomSubjectsSet::kTag,
    RoomRemoved::kTag,
    TimeSlotAdded::kTag,
    TimeSlotsAddedToDays::kTag,
    DayTimeSlotsCopied::kTag,
    TimeSlotOnCallTeachersRequiredSet::kTag,
    TimeSlotTurnSet::kTag,
    TimeSlotsTurnSet::kTag,
    TimeSlotRemoved::kTag,
    TeacherSlotAvoidanceSet::kTag,
    TeacherSlotAvoidanceCleared::kTag,
    TeacherSlotAvoidancesSet::kTag,
    RosterSlotPinned::kTag,
    RosterSlotUnpinned::kTag,
    RosterSlotsPinned::kTag,
    RosterSlotsUnpinned::kTag,
    RosterPinsCleared::kTag,
    ClassGroupSlotBlocked::kTag,
    ClassGroupSlotUnblocked::kTag,
    ClassGroupSlotBlocksSet::kTag,
    ElectiveBlockAdded::kTag,
    ElectiveBlockRenamed::kTag,
    ElectiveBlockSubjectsSet::kTag,
    ElectiveBlockParticipantsSet::kTag,
    ElectiveBlockWeeklySlotsSet::kTag,
    ElectiveBlockBlockPatternSet::kTag,
    ElectiveBlockSubjectTeacherSet::kTag,
    ElectiveSubjectCoTeacherAssigned::kTag,
    ElectiveSubjectCoTeacherRemoved::kTag,
    ElectiveBlockRemoved::kTag,
    SimultaneousGroupAdded::kTag,
    SimultaneousGroupRenamed::kTag,
    SimultaneousGroupMembersSet::kTag,
    SimultaneousGroupPatternSet::kTag,
    SimultaneousGroupRemoved::kTag,
    FollowsGroupAdded::kTag,
    FollowsGroupRenamed::kTag,
    FollowsGroupMembersSet::kTag,
    FollowsGroupAllowBreakSet::kTag,
    FollowsGroupRemoved::kTag,
};

// One recorded change of a school: exactly one kind with its payload.
struct SchoolEvent {
  SchoolEventKind value;

  std::size_t kind_index() const { return value.index(); }
  std::string_view tag() const { return kSchoolEventTags[value.index()]; }

  template <typename Kind>
  const Kind* get_if() const {
    return std::get_if<Kind>(&value);
  }

  friend bool operator==(const SchoolEvent&, const SchoolEvent&) = default;
};

// The kind whose tag is exactly `tag` (byte for byte, case-sensitive); none for any other text.
std::optional<std::size_t> school_event_kind_from_tag(std::string_view tag);

// The type name of kind `index` (its tag with an upper-case first letter).
std::string school_event_type_name(std::size_t index);

}  // namespace tessaryn::domain
