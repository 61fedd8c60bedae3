#pragma once

#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "json/src/unit_enum.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::domain {

// The stored names of the fixed choices, wherever a stored file carries one: the name as a
// JSON string, or {"Name": null} on reading (also {"Name": {}} on the event road).

// "Monday" to "Sunday".
const json::UnitEnum<DayOfWeek>& day_of_week_names();
// "Class", "Break".
const json::UnitEnum<SlotKind>& slot_kind_names();
// "Soft", "Strong", "Blocked".
const json::UnitEnum<TeacherSlotAvoidanceLevel>& avoidance_level_names();
// "independent", "together": the scheduling as a history event carries it (the activity record
// itself stores the boolean "together").
const json::UnitEnum<ComplementaryScheduling>& complementary_scheduling_names();

void write_day_of_week(json::Writer& writer, DayOfWeek day);
void write_slot_kind(json::Writer& writer, SlotKind kind);

}  // namespace tessaryn::domain
