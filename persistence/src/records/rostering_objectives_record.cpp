/*
 * Describes the JSON form of a school's rostering objectives and of the settings inside them.
 * Defaults come from value-initialized domain structs, so a changed default in the domain also
 * changes how older records with absent members read. The outer table nests the setting tables and
 * calls their functions while it is being built. Absence is handled at two levels: a whole setting
 * may be left out, or single members within some settings.
 */
#include "persistence/src/records/rostering_objectives_record.hpp"

#include "json/src/value_readers.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::ObjectiveSetting>& objective_setting_record() {
  using R = domain::ObjectiveSetting;
  // "enabled" has no default here, so an empty object is refused although the whole setting may be
  // absent from the objectives.
  static const json::RecordTable<R> table(
      "ObjectiveSetting", {json::required("enabled", &R::enabled, json::read_bool)});
  return table;
}

const json::RecordTable<domain::MinDailyTeachingSetting>& min_daily_teaching_record() {
  using R = domain::MinDailyTeachingSetting;
  // An object with just "enabled" true is complete and takes its minimum from the domain struct.
  static const json::RecordTable<R> table(
      "MinDailyTeachingSetting",
      {
          json::required("enabled", &R::enabled, json::read_bool),
          json::defaulted("minimum", &R::minimum, json::read_i32, R{}.minimum),
      });
  return table;
}

const json::RecordTable<domain::MaxWeeklyInSchoolSlotsSetting>& max_weekly_in_school_record() {
  using R = domain::MaxWeeklyInSchoolSlotsSetting;
  // The two defaults are independent: a record that gives "maximum" but not "ignoreBreakGaps"
  // keeps its own maximum and takes only the other value from the struct.
  static const json::RecordTable<R> table(
      "MaxWeeklyInSchoolSlotsSetting",
      {
          json::required("enabled", &R::enabled, json::read_bool),
          json::defaulted("maximum", &R::maximum, json::read_i32, R{}.maximum),
          json::defaulted("ignoreBreakGaps", &R::ignore_break_gaps, json::read_bool,
                          R{}.ignore_break_gaps),
      });
  return table;
}

const json::RecordTable<domain::SolverBalance>& solver_balance_record() {
  using R = domain::SolverBalance;
  // Built at compile time, so the defaults cost nothing on later calls.
  constexpr R kDefaults{};
  // Unlike the other settings, no member is required, so an empty object reads as the full default
  // balance. Each weight is read as an unsigned 8-bit number, 0 to 255.
  static const json::RecordTable<R> table(
      "SolverBalance",
      {
          json::defaulted("curriculum", &R::curriculum, json::read_u8, kDefaults.curriculum),
          json::defaulted("availabilityBlocks", &R::availability_blocks, json::read_u8,
                          kDefaults.availability_blocks),
          json::defaulted("capsAndMinimums", &R::caps_and_minimums, json::read_u8,
                          kDefaults.caps_and_minimums),
          json::defaulted("duties", &R::duties, json::read_u8, kDefaults.duties),
          json::defaulted("preferences", &R::preferences, json::read_u8, kDefaults.preferences),
      });
  return table;
}

const json::RecordTable<domain::RosteringObjectives>& rostering_objectives_record() {
  using R = domain::RosteringObjectives;
  const R defaults{};
  // The defaults are whole settings, not merged member by member. Leaving out "compactTeacherDays"
  // takes the default setting, but giving it as {} fails, because "enabled" is then missing.
  static const json::RecordTable<R> table(
      "RosteringObjectives",
      {
          defaulted_record_field("compactTeacherDays", &R::compact_teacher_days,
                                 objective_setting_record(), defaults.compact_teacher_days),
          defaulted_record_field("compactGroupDays", &R::compact_group_days,
                                 objective_setting_record(), defaults.compact_group_days),
          defaulted_record_field("balanceTeacherLoad", &R::balance_teacher_load,
                                 objective_setting_record(), defaults.balance_teacher_load),
          defaulted_record_field("minDailyTeachingSlots", &R::min_daily_teaching_slots,
                                 min_daily_teaching_record(), defaults.min_daily_teaching_slots),
          defaulted_record_field("maxWeeklyInSchoolSlots", &R::max_weekly_in_school_slots,
                                 max_weekly_in_school_record(),
                                 defaults.max_weekly_in_school_slots),
          defaulted_record_field("solverBalance", &R::solver_balance, solver_balance_record(),
                                 defaults.solver_balance),
      });
  return table;
}

}  // namespace tessaryn::persistence
