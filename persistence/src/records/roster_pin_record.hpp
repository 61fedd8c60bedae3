#pragma once

#include "domain/src/school/roster_pin.hpp"
#include "persistence/src/records/tagged_record.hpp"

namespace tessaryn::persistence {

// {"kind": "session", "classGroupId", "subjectId", "timeSlotId"} or
// {"kind": "electiveBlockSlot", "electiveBlockId", "timeSlotId"}, every id required. The
// school record's pins and the history events about pins carry this one form.
const TaggedRecord<domain::RosterPin>& roster_pin_record();

}  // namespace tessaryn::persistence
