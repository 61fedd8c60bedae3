#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The class group record of the school record, with its weekly requirements.

// "id", "name", "numberOfStudents", "preferredRoomId" (null or absent for none),
// "weeklySubjectRequirements" ([] when absent).
const json::RecordTable<domain::ClassGroupMemento>& class_group_record();
// "subjectId", "weeklySlotsRequired", "blockPattern" (spread when absent), "teacherId",
// "coTeacherId" (null or absent for none).
const json::RecordTable<domain::WeeklySubjectRequirementMemento>& weekly_requirement_record();

}  // namespace tessaryn::persistence
