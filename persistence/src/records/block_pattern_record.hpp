#pragma once

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "persistence/src/records/tagged_record.hpp"

namespace tessaryn::persistence {

// {"kind": "spread"} or {"kind": "fixedBlocks", "blocks": [...], "gaps": [...]}, the numbers
// 0 to 255; an absent "gaps" is empty. The requirement and elective block records and the
// history events that set a pattern carry this one form.
const TaggedRecord<domain::BlockPattern>& block_pattern_record();

}  // namespace tessaryn::persistence
