#pragma once

#include <cstdint>

#include "domain/src/school/school.hpp"

namespace tessaryn::bench {

// A generated school whose every class group's week is full: five days of seven periods,
// `class_groups` class groups of 20-28 students with 35 weekly lessons (32 over nine subjects,
// three of them in fixed blocks of double and single lessons, and 3 in an elective block that
// each two neighbouring class groups share, two subjects with a teacher each), about 1.4
// class groups' lessons per teacher, four Blocked slots for every third teacher, and one
// general room per class group plus one in ten. Deterministic for a given size and seed.
domain::School full_week_school(int class_groups, std::uint32_t seed);

}  // namespace tessaryn::bench
