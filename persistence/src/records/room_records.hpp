#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The room and class-group slot block records of the school record.

// "id", "name", "capacity", "subjectIds" ([] when absent: a general-purpose room).
const json::RecordTable<domain::RoomMemento>& room_record();
// "classGroupId", "timeSlotId", both required.
const json::RecordTable<domain::ClassGroupSlotBlockMemento>& class_group_slot_block_record();

}  // namespace tessaryn::persistence
