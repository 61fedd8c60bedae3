#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The elective block record of the school record, with its subject assignments.

// "id", "name", "subjectAssignments" ([]), "participatingClassGroupIds" ([]),
// "weeklySlotsRequired" (required, so the array form needs five elements), "blockPattern"
// (spread when absent).
const json::RecordTable<domain::ElectiveBlockMemento>& elective_block_record();
// "subjectId", "teacherId", "coTeacherId" (null or absent for none). The history events that
// set a block's subjects carry their list in this form.
const json::RecordTable<domain::ElectiveSubjectAssignmentMemento>& elective_assignment_record();
// The same form as history events carry it, named ElectiveSubjectAssignment.
const json::RecordTable<domain::ElectiveSubjectAssignment>& event_elective_assignment_record();

}  // namespace tessaryn::persistence
