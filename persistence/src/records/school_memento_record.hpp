#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The complete record of one school, 17 members in this order: "id", "name", "subjects",
// "teachers", "classGroups", "schedule" (required), "rooms", "electives",
// "simultaneousGroups", "followsGroups", "teacherSlotAvoidances", "departments",
// "classGroupSlotBlocks", "rosterPins" (each [] when absent), "rosteringObjectives" (the
// defaults of a new school when absent), "complementaryActivities", "turns" ([]). No member
// takes null.
//
// The current-school file holds it pretty (write_record_atomic, read_record_file), a snapshot
// compact and gzipped (write_snapshot_atomic, read_snapshot_file), and the restore event
// embeds it compact; that event's reader reads the buffered value with
// json::Context::event(), which also takes the event road's further forms in the member
// records.
const json::RecordTable<domain::SchoolMemento>& school_memento_record();

}  // namespace tessaryn::persistence
