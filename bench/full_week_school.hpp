#pragma once

#include <cstdint>

#include "domain/src/school/school.hpp"

namespace tessaryn::bench {

// A generated school whose every class group's week is full: five days of seven periods,
// `class_groups` class groups of 20-28 students with 35 weekly lessons (32 over nine subjects,
// three of them in fixed blocks of double and single lessons, and 3 in an elective block that
// each two neighbouring class groups share, two subjects with a teacher each), about 1.4
// class groups' lessons per teacher, two Blocked slots for every second teacher, and one
// general room per class group plus one in ten. Deterministic for a given size and seed.
// With `doubles_against_blocked_slots`, one more teacher per ten class groups (at least one)
// has every second period Blocked (the second, fourth and sixth of each day) and teaches the
// subject of two double lessons to two class groups: none of those four doubles fits around
// the Blocked slots, so no roster keeps every rule, although every teacher's lessons fit the
// slots that are not Blocked.
domain::School full_week_school(int class_groups, std::uint32_t seed,
                                bool doubles_against_blocked_slots = false);

}  // namespace tessaryn::bench
