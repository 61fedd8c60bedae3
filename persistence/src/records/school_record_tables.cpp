/*
 * Derives the tables of the school record from the field lists of the domain types instead of
 * writing each table by hand. RecordValueForm chooses how a value of a given type is read and
 * written, and school_table joins those forms with the record's name into one static table per
 * type. Nested records lead back to school_table, so the whole school unfolds from SchoolMemento.
 * The functions at the end give these tables their public names.
 */
#include "persistence/src/records/school_record_tables.hpp"

#include <string_view>
#include <vector>

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "persistence/src/records/group_member_records.hpp"
#include "persistence/src/records/rostering_objectives_record.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/records/value_forms.hpp"

namespace tessaryn::persistence {
namespace {

// The name that a record's errors give ("expected struct TimeSlotMemento").
template <class R>
constexpr std::string_view kRecordName = {};
// A type without its own specialization would still compile and get the empty name above, so add
// one for each new record type.
template <>
constexpr std::string_view kRecordName<domain::SchoolMemento> = "SchoolMemento";
// The text keeps the name of the stored record even where the C++ type is called something else,
// so errors about a Department say DepartmentMemento.
template <>
constexpr std::string_view kRecordName<domain::Department> = "DepartmentMemento";
template <>
constexpr std::string_view kRecordName<domain::SubjectMemento> = "SubjectMemento";
template <>
constexpr std::string_view kRecordName<domain::TeacherMemento> = "TeacherMemento";
template <>
constexpr std::string_view kRecordName<domain::TeacherSlotAvoidance> =
    "TeacherSlotAvoidanceMemento";
template <>
constexpr std::string_view kRecordName<domain::ClassGroup> = "ClassGroupMemento";
template <>
constexpr std::string_view kRecordName<domain::WeeklySubjectRequirement> =
    "WeeklySubjectRequirementMemento";
template <>
constexpr std::string_view kRecordName<domain::TimeSlot> = "TimeSlotMemento";
template <>
constexpr std::string_view kRecordName<domain::BellScheduleMemento> = "BellScheduleMemento";
template <>
constexpr std::string_view kRecordName<domain::RoomMemento> = "RoomMemento";
template <>
constexpr std::string_view kRecordName<domain::ClassGroupSlotBlock> = "ClassGroupSlotBlockMemento";
template <>
constexpr std::string_view kRecordName<domain::Turn> = "TurnMemento";
template <>
constexpr std::string_view kRecordName<domain::ComplementaryActivityMemento> =
    "ComplementaryActivityMemento";
template <>
constexpr std::string_view kRecordName<domain::ElectiveBlockMemento> = "ElectiveBlockMemento";
// This name serves the school record only; the table for history events passes its own.
template <>
constexpr std::string_view kRecordName<domain::ElectiveSubjectAssignment> =
    "ElectiveSubjectAssignmentMemento";
template <>
constexpr std::string_view kRecordName<domain::SimultaneousGroup> = "SimultaneousGroupMemento";
template <>
constexpr std::string_view kRecordName<domain::FollowsGroup> = "FollowsGroupMemento";
template <>
constexpr std::string_view kRecordName<domain::RosteringObjectives> = "RosteringObjectives";
template <>
constexpr std::string_view kRecordName<domain::ObjectiveSetting> = "ObjectiveSetting";
template <>
constexpr std::string_view kRecordName<domain::MinDailyTeachingSetting> = "MinDailyTeachingSetting";
template <>
constexpr std::string_view kRecordName<domain::MaxWeeklyInSchoolSlotsSetting> =
    "MaxWeeklyInSchoolSlotsSetting";
template <>
constexpr std::string_view kRecordName<domain::SolverBalance> = "SolverBalance";

// Declared ahead of its body because the two depend on each other: the record form below takes
// this function's address, and the body needs the forms.
template <class R>
const json::RecordTable<R>& school_table();

// The forms of the values in the school record.
template <class T>
struct RecordValueForm : SharedValueForm<T> {};

// A member record: its own table.
template <class T>
requires requires { T::fields(); }
// Chosen for types with a static fields(). It receives the address of the function and not a
// table, so naming the form builds nothing. A list of rooms, for example, goes through the vector
// form to RoomMemento and from there to school_table<RoomMemento>.
struct RecordValueForm<T> : TableForm<T, &school_table<T>> {};

template <>
struct RecordValueForm<domain::TimeOfDay> {
  // The context is left unnamed because a time reads the same way whatever the context.
  static json::Result<domain::TimeOfDay> read(const json::Value& value, const json::Context&) {
    return domain::read_hh_mm_time(value);
  }
  static void write(json::Writer& writer, const domain::TimeOfDay& time) {
    domain::write_hh_mm_time(writer, time);
  }
};

template <>
struct RecordValueForm<domain::IdCountMap> {
  // Here the context is passed on, so the reader can tell stored files from events.
  static json::Result<domain::IdCountMap> read(const json::Value& value,
                                               const json::Context& context) {
    return domain::read_id_count_map(value, context);
  }
  static void write(json::Writer& writer, const domain::IdCountMap& counts) {
    domain::write_id_count_map(writer, counts);
  }
};

// A single group member is the "before" or "after" of a follows group; the members of a
// simultaneous group come as a list.
template <>
struct RecordValueForm<domain::GroupMember>
    : TableForm<domain::GroupMember, &follows_member_record> {};

// Elements are given this file's own form explicitly, so a list of records uses the same tables as
// a single record does.
template <class E>
struct RecordValueForm<std::vector<E>> : ListForm<E, RecordValueForm<E>> {};

// A full specialization wins over the vector form above. Without it the list would use the
// single-member form, and an error in a simultaneous group would name FollowsMemberMemento.
template <>
struct RecordValueForm<std::vector<domain::GroupMember>>
    : ListForm<domain::GroupMember, TableForm<domain::GroupMember, &simultaneous_member_record>> {};

// The body must come after the specializations above, since a form has to be declared before its
// first use.
template <class R>
const json::RecordTable<R>& school_table() {
  // Each R has its own static, built on the first call and shared by nested uses and by the public
  // functions below.
  static const json::RecordTable<R> table(kRecordName<R>, form_fields<RecordValueForm, R>());
  return table;
}

}  // namespace

// The root of the record. The functions after it expose the member tables, so a part read alone
// follows the same rules as inside a school.
const json::RecordTable<domain::SchoolMemento>& school_memento_record() {
  return school_table<domain::SchoolMemento>();
}
const json::RecordTable<domain::DepartmentMemento>& department_record() {
  return school_table<domain::DepartmentMemento>();
}
const json::RecordTable<domain::SubjectMemento>& subject_record() {
  return school_table<domain::SubjectMemento>();
}
const json::RecordTable<domain::TeacherMemento>& teacher_record() {
  return school_table<domain::TeacherMemento>();
}
const json::RecordTable<domain::TeacherSlotAvoidanceMemento>& teacher_slot_avoidance_record() {
  return school_table<domain::TeacherSlotAvoidanceMemento>();
}
const json::RecordTable<domain::ClassGroupMemento>& class_group_record() {
  return school_table<domain::ClassGroupMemento>();
}
const json::RecordTable<domain::WeeklySubjectRequirementMemento>& weekly_requirement_record() {
  return school_table<domain::WeeklySubjectRequirementMemento>();
}
const json::RecordTable<domain::TimeSlotMemento>& time_slot_record() {
  return school_table<domain::TimeSlotMemento>();
}
const json::RecordTable<domain::BellScheduleMemento>& bell_schedule_record() {
  return school_table<domain::BellScheduleMemento>();
}
const json::RecordTable<domain::RoomMemento>& room_record() {
  return school_table<domain::RoomMemento>();
}
const json::RecordTable<domain::ClassGroupSlotBlockMemento>& class_group_slot_block_record() {
  return school_table<domain::ClassGroupSlotBlockMemento>();
}
const json::RecordTable<domain::TurnMemento>& turn_record() {
  return school_table<domain::TurnMemento>();
}
const json::RecordTable<domain::ComplementaryActivityMemento>& complementary_activity_record() {
  return school_table<domain::ComplementaryActivityMemento>();
}
const json::RecordTable<domain::ElectiveBlockMemento>& elective_block_record() {
  return school_table<domain::ElectiveBlockMemento>();
}
const json::RecordTable<domain::ElectiveSubjectAssignmentMemento>& elective_assignment_record() {
  return school_table<domain::ElectiveSubjectAssignmentMemento>();
}
const json::RecordTable<domain::ElectiveSubjectAssignment>& event_elective_assignment_record() {
  // school_table holds one table per type, and its table for assignments already has the school
  // record's name. This second static repeats the same fields under the event's name.
  static const json::RecordTable<domain::ElectiveSubjectAssignment> table(
      "ElectiveSubjectAssignment",
      form_fields<RecordValueForm, domain::ElectiveSubjectAssignment>());
  return table;
}
const json::RecordTable<domain::SimultaneousGroupMemento>& simultaneous_group_record() {
  return school_table<domain::SimultaneousGroupMemento>();
}
const json::RecordTable<domain::FollowsGroupMemento>& follows_group_record() {
  return school_table<domain::FollowsGroupMemento>();
}
const json::RecordTable<domain::RosteringObjectives>& rostering_objectives_record() {
  return school_table<domain::RosteringObjectives>();
}
// This is the same table that a setting of this type uses inside the objectives, so both report
// errors under one name.
const json::RecordTable<domain::ObjectiveSetting>& objective_setting_record() {
  return school_table<domain::ObjectiveSetting>();
}
const json::RecordTable<domain::MaxWeeklyInSchoolSlotsSetting>& max_weekly_in_school_record() {
  return school_table<domain::MaxWeeklyInSchoolSlotsSetting>();
}

}  // namespace tessaryn::persistence
