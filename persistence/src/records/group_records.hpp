#pragma once

#include "domain/src/memento/school_memento.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The simultaneous and follows group records of the school record.

// "id", "name", "members" (tagged members, [] when absent).
const json::RecordTable<domain::SimultaneousGroupMemento>& simultaneous_group_record();
// "id", "name", "before", "after" (tagged members, required), "allowBreak" (false).
const json::RecordTable<domain::FollowsGroupMemento>& follows_group_record();

}  // namespace tessaryn::persistence
