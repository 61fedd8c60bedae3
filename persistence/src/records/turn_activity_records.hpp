#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The turn and complementary activity records of the school record.

// "id", "name", "position" (0 when absent).
const json::RecordTable<domain::TurnMemento>& turn_record();
// "id", "name", "code", "color" (code before colour; null or absent for none),
// "weeklyHours" (0), "allTeachers" (false), "teacherIds" ([]), "together" (false),
// "countsAsTeachingLoad" (false).
const json::RecordTable<domain::ComplementaryActivityMemento>& complementary_activity_record();

}  // namespace tessaryn::persistence
