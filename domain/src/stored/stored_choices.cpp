/*
 * Hands out one shared name table for each stored enum, built on the first call and kept until the
 * program ends, so the returned references stay valid. The day and slot-kind writers go through
 * these same tables, so a name is defined in one place.
 */
#include "domain/src/stored/stored_choices.hpp"

namespace tessaryn::domain {

const json::UnitEnum<DayOfWeek>& day_of_week_names() {
  static const auto names = json::UnitEnum<DayOfWeek>::indexed(kDayOfWeekNames);
  return names;
}

const json::UnitEnum<SlotKind>& slot_kind_names() {
  static const auto names = json::UnitEnum<SlotKind>::indexed(kSlotKindNames);
  return names;
}

const json::UnitEnum<TeacherSlotAvoidanceLevel>& avoidance_level_names() {
  static const auto names =
      json::UnitEnum<TeacherSlotAvoidanceLevel>::indexed(kTeacherSlotAvoidanceLevelNames);
  return names;
}

const json::UnitEnum<ComplementaryScheduling>& complementary_scheduling_names() {
  // Each name is paired with its value here, so this table does not depend on the order of the
  // enum's values.
  static const json::UnitEnum<ComplementaryScheduling> names({
      {"independent", ComplementaryScheduling::Independent},
      {"together", ComplementaryScheduling::Together},
  });
  return names;
}

void write_day_of_week(json::Writer& writer, DayOfWeek day) {
  day_of_week_names().write(writer, day);
}

void write_slot_kind(json::Writer& writer, SlotKind kind) { slot_kind_names().write(writer, kind); }

}  // namespace tessaryn::domain
