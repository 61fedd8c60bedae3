#pragma once

#include <cstdint>

namespace tessaryn::persistence {

// The number of events applied to a school: 0 is the initial snapshot, each appended event gets
// the head's version + 1.
using SchoolVersion = std::uint64_t;

}  // namespace tessaryn::persistence
