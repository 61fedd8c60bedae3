/*
 * Ties fixed domain choices to the names stored in JSON, each set in one static table that is
 * built on first use.
 */
#include "persistence/src/records/fixed_choices.hpp"

namespace tessaryn::persistence {

const json::UnitEnum<domain::DayOfWeek>& day_of_week_names() {
  // Names and values are paired by position, so the domain's name array must keep the order of the
  // enum.
  static const auto names = json::UnitEnum<domain::DayOfWeek>::indexed(domain::kDayOfWeekNames);
  return names;
}

const json::UnitEnum<domain::SlotKind>& slot_kind_names() {
  static const auto names = json::UnitEnum<domain::SlotKind>::indexed(domain::kSlotKindNames);
  return names;
}

const json::UnitEnum<domain::TeacherSlotAvoidanceLevel>& avoidance_level_names() {
  static const auto names = json::UnitEnum<domain::TeacherSlotAvoidanceLevel>::indexed(
      domain::kTeacherSlotAvoidanceLevelNames);
  return names;
}

const json::UnitEnum<domain::ComplementaryScheduling>& complementary_scheduling_names() {
  // Here each name is paired with its value by hand, so the order of the enum does not matter.
  static const json::UnitEnum<domain::ComplementaryScheduling> names({
      {"independent", domain::ComplementaryScheduling::Independent},
      {"together", domain::ComplementaryScheduling::Together},
  });
  return names;
}

}  // namespace tessaryn::persistence
