#pragma once

#include <cstdint>
#include <tuple>

#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

struct ObjectiveSetting {
  bool enabled = true;
  static constexpr auto fields() {
    using R = ObjectiveSetting;
    return std::tuple{record_field("enabled", &R::enabled)};
  }
  friend bool operator==(const ObjectiveSetting&, const ObjectiveSetting&) = default;
};

struct MinDailyTeachingSetting {
  bool enabled = false;
  std::int32_t minimum = 2;
  static constexpr auto fields() {
    using R = MinDailyTeachingSetting;
    return std::tuple{record_field("enabled", &R::enabled),
                      defaulted_field("minimum", &R::minimum)};
  }
  friend bool operator==(const MinDailyTeachingSetting&, const MinDailyTeachingSetting&) = default;
};

struct MaxWeeklyInSchoolSlotsSetting {
  bool enabled = false;
  std::int32_t maximum = 25;
  bool ignore_break_gaps = false;
  static constexpr auto fields() {
    using R = MaxWeeklyInSchoolSlotsSetting;
    return std::tuple{record_field("enabled", &R::enabled), defaulted_field("maximum", &R::maximum),
                      defaulted_field("ignoreBreakGaps", &R::ignore_break_gaps)};
  }
  friend bool operator==(const MaxWeeklyInSchoolSlotsSetting&,
                         const MaxWeeklyInSchoolSlotsSetting&) = default;
};

// How hard each family of rules is defended, 0 (barely) to 4 (near-inviolable); 2 is neutral.
struct SolverBalance {
  std::uint8_t curriculum = 2;
  std::uint8_t availability_blocks = 2;
  std::uint8_t caps_and_minimums = 2;
  std::uint8_t duties = 2;
  std::uint8_t preferences = 2;
  static constexpr auto fields() {
    using R = SolverBalance;
    return std::tuple{defaulted_field("curriculum", &R::curriculum),
                      defaulted_field("availabilityBlocks", &R::availability_blocks),
                      defaulted_field("capsAndMinimums", &R::caps_and_minimums),
                      defaulted_field("duties", &R::duties),
                      defaulted_field("preferences", &R::preferences)};
  }
  friend bool operator==(const SolverBalance&, const SolverBalance&) = default;
};

// The user's objective settings; default-constructed it holds the defaults of a new school.
struct RosteringObjectives {
  ObjectiveSetting compact_teacher_days;
  ObjectiveSetting compact_group_days;
  ObjectiveSetting balance_teacher_load;
  MinDailyTeachingSetting min_daily_teaching_slots;
  MaxWeeklyInSchoolSlotsSetting max_weekly_in_school_slots;
  SolverBalance solver_balance;

  static constexpr auto fields() {
    using R = RosteringObjectives;
    return std::tuple{defaulted_field("compactTeacherDays", &R::compact_teacher_days),
                      defaulted_field("compactGroupDays", &R::compact_group_days),
                      defaulted_field("balanceTeacherLoad", &R::balance_teacher_load),
                      defaulted_field("minDailyTeachingSlots", &R::min_daily_teaching_slots),
                      defaulted_field("maxWeeklyInSchoolSlots", &R::max_weekly_in_school_slots),
                      defaulted_field("solverBalance", &R::solver_balance)};
  }
  friend bool operator==(const RosteringObjectives&, const RosteringObjectives&) = default;
};

// The objectives as a school stores them: daily minimum 1 to 8, weekly maximum at least 1,
// balance levels at most 4; the flags unchanged.
RosteringObjectives normalize_objectives(const RosteringObjectives& objectives);

// Every level clamped to at most 4.
SolverBalance clamp_objective_levels(const SolverBalance& balance);

// The weight of one objective term: base * 2^min(level, 4) / 4, truncated toward zero. The
// product wraps in 64 bits rather than overflowing.
std::int64_t objective_weight(std::uint8_t level, std::int64_t base);

}  // namespace tessaryn::domain
