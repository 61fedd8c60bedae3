#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"

namespace tessaryn::bench {

struct TimetableSize {
  const char* name;
  int class_groups;
  int teachers;
  int days;
  int periods;  // per day
};

inline constexpr TimetableSize kTimetableSizes[] = {
    {"small", 10, 20, 5, 5},
    {"medium", 20, 40, 5, 6},
    {"large", 30, 60, 5, 6},
};

std::optional<TimetableSize> find_timetable_size(std::string_view name);

// A generated week: one Boolean per (class-group requirement, slot), at most one lesson per
// class group and per teacher in a slot, spread subjects at most once a day, weekly counts
// that may fall short through an integer shortfall (200000 per lesson), and teacher slots
// that are blocked but usable at 20000 each. Teachers teach 80-90 % of their free slots and
// avoid a few of them (300 per lesson in a Soft, 2000 in a Strong avoided slot).
struct TimetableModel {
  cp_sat::CpModelProto model;
  std::vector<std::int32_t> shortfalls;  // the shortfall variables
  int lessons = 0;
};

TimetableModel make_timetable_model(const TimetableSize& size, std::uint32_t seed);

}  // namespace tessaryn::bench
