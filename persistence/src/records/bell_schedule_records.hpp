#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The bell schedule record of the school record, with its time slots.

// "timeSlots" ([] when absent).
const json::RecordTable<domain::BellScheduleMemento>& bell_schedule_record();
// "id", "dayOfWeek", "startTime", "endTime" ("HH:MM"), "onCallTeachersRequired" (0),
// "kind" ("Class"), "turnId" (null or absent for none).
const json::RecordTable<domain::TimeSlotMemento>& time_slot_record();

}  // namespace tessaryn::persistence
