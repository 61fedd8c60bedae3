#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The department, subject, teacher and slot-avoidance records of the school record.

// "id", "name".
const json::RecordTable<domain::DepartmentMemento>& department_record();
// "id", "name", "color", "code", "departmentId": colour before code; the last three null or
// absent for none.
const json::RecordTable<domain::SubjectMemento>& subject_record();
// "id", "idCard", "fullName", "departmentId", "weeklyOnCall" (0 when absent), "onCallByTurn"
// (turn id to count, {} when absent).
const json::RecordTable<domain::TeacherMemento>& teacher_record();
// "teacherId", "timeSlotId", "level", all required.
const json::RecordTable<domain::TeacherSlotAvoidanceMemento>& teacher_slot_avoidance_record();

}  // namespace tessaryn::persistence
