#pragma once

#include "domain/src/school/group_member.hpp"
#include "persistence/src/records/tagged_record.hpp"

namespace tessaryn::persistence {

// A member of a simultaneous or follows group: {"kind": "requirement", "classGroupId",
// "subjectId"} or {"kind": "electiveBlock", "blockId"}. The two share one form and differ only
// in the name their errors give.

// Each element of a simultaneous group's "members".
const TaggedRecord<domain::SimultaneousMember>& simultaneous_member_record();
// "before" and "after" of a follows group.
const TaggedRecord<domain::FollowsMember>& follows_member_record();
// The same form as history events carry it, named SimultaneousMember and FollowsMember.
const TaggedRecord<domain::SimultaneousMember>& event_simultaneous_member_record();
const TaggedRecord<domain::FollowsMember>& event_follows_member_record();

}  // namespace tessaryn::persistence
