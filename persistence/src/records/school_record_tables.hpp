#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The tables of the member records of the school record, one for each record type, made from
// the fields the record lists (`fields()`: keys in stored order, presence and defaults). Each
// both reads and writes its record; the whole record's table is `school_memento_record()`.

const json::RecordTable<domain::DepartmentMemento>& department_record();
const json::RecordTable<domain::SubjectMemento>& subject_record();
const json::RecordTable<domain::TeacherMemento>& teacher_record();
const json::RecordTable<domain::TeacherSlotAvoidanceMemento>& teacher_slot_avoidance_record();
const json::RecordTable<domain::ClassGroupMemento>& class_group_record();
const json::RecordTable<domain::WeeklySubjectRequirementMemento>& weekly_requirement_record();
// The times as "HH:MM".
const json::RecordTable<domain::TimeSlotMemento>& time_slot_record();
const json::RecordTable<domain::BellScheduleMemento>& bell_schedule_record();
const json::RecordTable<domain::RoomMemento>& room_record();
const json::RecordTable<domain::ClassGroupSlotBlockMemento>& class_group_slot_block_record();
const json::RecordTable<domain::TurnMemento>& turn_record();
const json::RecordTable<domain::ComplementaryActivityMemento>& complementary_activity_record();
const json::RecordTable<domain::ElectiveBlockMemento>& elective_block_record();
const json::RecordTable<domain::ElectiveSubjectAssignmentMemento>& elective_assignment_record();
// The same form as history events carry it, named ElectiveSubjectAssignment.
const json::RecordTable<domain::ElectiveSubjectAssignment>& event_elective_assignment_record();
// The members of both groups are tagged (group_member_records.hpp).
const json::RecordTable<domain::SimultaneousGroupMemento>& simultaneous_group_record();
const json::RecordTable<domain::FollowsGroupMemento>& follows_group_record();

}  // namespace tessaryn::persistence
