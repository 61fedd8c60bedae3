#pragma once

#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "json/src/unit_enum.hpp"

namespace tessaryn::persistence {

// The stored names of the fixed choices, wherever a stored file carries one: the name as a
// JSON string, or {"Name": null} on reading (also {"Name": {}} on the event road).

// "Monday" to "Sunday".
const json::UnitEnum<domain::DayOfWeek>& day_of_week_names();
// "Class", "Break".
const json::UnitEnum<domain::SlotKind>& slot_kind_names();
// "Soft", "Strong", "Blocked".
const json::UnitEnum<domain::TeacherSlotAvoidanceLevel>& avoidance_level_names();
// "independent", "together": the scheduling as a history event carries it (the activity record
// itself stores the boolean "together").
const json::UnitEnum<domain::ComplementaryScheduling>& complementary_scheduling_names();

}  // namespace tessaryn::persistence
