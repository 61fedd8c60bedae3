#pragma once

#include <cstdint>

namespace tessaryn::domain {

// The count of events applied to a school: 0 is its initial snapshot.
using SchoolVersion = std::uint64_t;

}  // namespace tessaryn::domain
