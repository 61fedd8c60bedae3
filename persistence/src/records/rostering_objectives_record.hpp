#pragma once

#include "domain/src/school/rostering_objectives.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The school's objective settings: every member optional, an absent one taking the default
// of a new school; inside each setting "enabled" is required. Stored in the school record
// and as the payload "objectives" of the event that sets them.
const json::RecordTable<domain::RosteringObjectives>& rostering_objectives_record();

// Its member records.
const json::RecordTable<domain::ObjectiveSetting>& objective_setting_record();
const json::RecordTable<domain::MaxWeeklyInSchoolSlotsSetting>& max_weekly_in_school_record();

}  // namespace tessaryn::persistence
