#pragma once

#include <cstdint>

#include "domain/src/school/school.hpp"

namespace tessaryn::bench {

// Which rule families a generated school switches on besides the basic week.
struct SchoolFamilies {
  bool block_patterns = false;
  bool groups = false;
  bool compact_days = false;
};

// A generated secondary school: five days of seven periods around one break, `class_groups`
// class groups of 20-28 students with 24 weekly lessons over eight subjects, two teachers per
// class group, general rooms and a science lab per five class groups (at least two), one on-call
// teacher per day's third period, and a few Blocked and Soft teacher slots. Deterministic for a
// given size and seed.
domain::School generated_school(int class_groups, std::uint32_t seed, SchoolFamilies families = {});

}  // namespace tessaryn::bench
