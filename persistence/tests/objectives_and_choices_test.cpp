/*
 * Pins how rostering objectives and the fixed sets of names are read from JSON and written back.
 * The cases pair an input with its outcome, which is either the JSON written from the value that
 * was read or the exact error text, so defaults, key order and messages are checked together. The
 * event context is tried as well, because it is more lenient about names given as objects but has
 * to agree on the objectives cases that are accepted.
 */
#include <gtest/gtest.h>

#include "domain/src/stored/stored_choices.hpp"
#include "persistence/src/records/rostering_objectives_record.hpp"
#include "persistence/tests/support/record_cases.hpp"

namespace tessaryn::persistence {
namespace {

using testing::expect_outcomes;
using testing::read_outcome;
using testing::ReadCase;

// The full text written when nothing was given. Its key order is the writing order and also the
// order of positions in the array form.
constexpr std::string_view kDefaultObjectives =
    R"({"compactTeacherDays":{"enabled":true},"compactGroupDays":{"enabled":true},)"
    R"("balanceTeacherLoad":{"enabled":true},"minDailyTeachingSlots":{"enabled":false,"minimum":2},)"
    R"("maxWeeklyInSchoolSlots":{"enabled":false,"maximum":25,"ignoreBreakGaps":false},)"
    R"("solverBalance":{"curriculum":2,"availabilityBlocks":2,"capsAndMinimums":2,"duties":2,)"
    R"("preferences":2}})";

TEST(RosteringObjectivesRecord, TakesItsDefaultsMemberByMember) {
  // Objects are read by key and arrays by position, and what is absent takes its own default. In
  // the fourth case [false] in fourth place sets enabled of minDailyTeachingSlots, and its minimum
  // stays 2. Unknown keys are skipped whatever they hold, even an enabled that is not a boolean.
  // In the last case [9,0,1,2,3] fills solverBalance from curriculum to preferences.
  const ReadCase cases[] = {
      {"{}", kDefaultObjectives},
      {"[]", kDefaultObjectives},
      {R"({"Unknown":{"enabled":"x"},"solverBalance":{"note":[1]}})", kDefaultObjectives},
      {R"([[true],[true],[true],[false],[false],[]])", kDefaultObjectives},
      {R"({"compactTeacherDays":{"enabled":false},"compactGroupDays":[false],)"
       R"("minDailyTeachingSlots":{"enabled":true},"maxWeeklyInSchoolSlots":[true,2147483647],)"
       R"("solverBalance":{"duties":4,"preferences":255}})",
       R"({"compactTeacherDays":{"enabled":false},"compactGroupDays":{"enabled":false},)"
       R"("balanceTeacherLoad":{"enabled":true},"minDailyTeachingSlots":{"enabled":true,"minimum":2},)"
       R"("maxWeeklyInSchoolSlots":{"enabled":true,"maximum":2147483647,"ignoreBreakGaps":false},)"
       R"("solverBalance":{"curriculum":2,"availabilityBlocks":2,"capsAndMinimums":2,"duties":4,)"
       R"("preferences":255}})"},
      // Nothing is clamped on reading.
      {R"([[true],[true],[true],[true,-5],[false,0,true],[9,0,1,2,3]])",
       R"({"compactTeacherDays":{"enabled":true},"compactGroupDays":{"enabled":true},)"
       R"("balanceTeacherLoad":{"enabled":true},"minDailyTeachingSlots":{"enabled":true,"minimum":-5},)"
       R"("maxWeeklyInSchoolSlots":{"enabled":false,"maximum":0,"ignoreBreakGaps":true},)"
       R"("solverBalance":{"curriculum":9,"availabilityBlocks":0,"capsAndMinimums":1,"duties":2,)"
       R"("preferences":3}})"},
  };
  expect_outcomes(rostering_objectives_record(), cases);
  // The same inputs must give the same outcomes in the event context.
  expect_outcomes(rostering_objectives_record(), cases, json::Context::event());
}

TEST(RosteringObjectivesRecord, RejectsWithTheReadersTexts) {
  // Inside a setting enabled has no default, so {} fails there although it is fine for the whole
  // record. An array that is too short is reported with the struct's name and full length, one
  // that is too long with the length alone. The limits are those of the types: 256 and -1 do not
  // fit u8, and 2147483648 is one more than the largest i32, which the test above accepts. 4.0 is
  // refused as a floating point number although it is whole, a repeated key is refused even with
  // an equal value, and null does not count as absent.
  const ReadCase cases[] = {
      {R"({"compactTeacherDays":{}})", "error: missing field `enabled`"},
      {R"({"compactGroupDays":[]})",
       "error: invalid length 0, expected struct ObjectiveSetting with 1 element"},
      {R"({"compactGroupDays":[true,1]})",
       "error: invalid length 2, expected 1 element in sequence"},
      {R"({"minDailyTeachingSlots":[]})",
       "error: invalid length 0, expected struct MinDailyTeachingSetting with 2 elements"},
      {R"({"maxWeeklyInSchoolSlots":{"maximum":3}})", "error: missing field `enabled`"},
      {R"({"compactTeacherDays":{"enabled":null}})",
       "error: invalid type: null, expected a boolean"},
      {R"({"compactTeacherDays":{"enabled":1}})",
       "error: invalid type: integer `1`, expected a boolean"},
      {R"({"compactTeacherDays":{"enabled":"false"}})",
       "error: invalid type: string \"false\", expected a boolean"},
      {R"({"solverBalance":null})", "error: invalid type: null, expected struct SolverBalance"},
      {R"({"solverBalance":{"duties":256}})", "error: invalid value: integer `256`, expected u8"},
      {R"({"solverBalance":{"duties":-1}})", "error: invalid value: integer `-1`, expected u8"},
      {R"({"solverBalance":{"duties":4.0}})",
       "error: invalid type: floating point `4.0`, expected u8"},
      {R"({"solverBalance":[1,2,3,4,5,6]})",
       "error: invalid length 6, expected 5 elements in sequence"},
      {R"({"minDailyTeachingSlots":{"enabled":true,"minimum":2147483648}})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"balanceTeacherLoad":{"enabled":true},"balanceTeacherLoad":{"enabled":true}})",
       "error: duplicate field `balanceTeacherLoad`"},
      {R"(null)", "error: invalid type: null, expected struct RosteringObjectives"},
  };
  expect_outcomes(rostering_objectives_record(), cases);
}

TEST(RosteringObjectivesRecord, WritesPrettyWithEveryKey) {
  domain::RosteringObjectives objectives;
  // One member differs from a default-constructed value, so the false and the 25 expected below
  // show that the struct starts with the same defaults as the reader.
  objectives.max_weekly_in_school_slots.ignore_break_gaps = true;
  EXPECT_EQ(testing::pretty_text(objective_setting_record(), objectives.compact_group_days),
            "{\n  \"enabled\": true\n}");
  EXPECT_EQ(
      testing::pretty_text(max_weekly_in_school_record(), objectives.max_weekly_in_school_slots),
      "{\n  \"enabled\": false,\n  \"maximum\": 25,\n  \"ignoreBreakGaps\": true\n}");
}

TEST(FixedChoices, NamesAreExactStringsOrOneMemberObjects) {
  // Both accepted forms are written back as the plain string. Matching is by exact case, and a
  // number is not taken as a position in the list. In the object form the value has to be null in
  // this context.
  const ReadCase days[] = {
      {R"("Friday")", R"("Friday")"},
      {R"({"Friday":null})", R"("Friday")"},
      {R"("friday")",
       "error: unknown variant `friday`, expected one of `Monday`, `Tuesday`, `Wednesday`, "
       "`Thursday`, `Friday`, `Saturday`, `Sunday`"},
      {R"(4)", "error: invalid type: integer `4`, expected string or map"},
      {R"(null)", "error: invalid type: null, expected string or map"},
      {R"({"Friday":1})", "error: invalid type: integer `1`, expected unit"},
      {R"({"Friday":{}})", "error: invalid type: map, expected unit"},
  };
  expect_outcomes(domain::day_of_week_names(), days);

  // The space in "Break " is not trimmed. With two names the message reads "expected X or Y"; from
  // three on it reads "expected one of". An object with two members is refused even if both are
  // valid names.
  const ReadCase kinds[] = {
      {R"("Break")", R"("Break")"},
      {R"({"Class":null})", R"("Class")"},
      {R"("Break ")", "error: unknown variant `Break `, expected `Class` or `Break`"},
      {R"("Monday")", "error: unknown variant `Monday`, expected `Class` or `Break`"},
      {R"({"Break":null,"Class":null})",
       "error: invalid value: map, expected map with a single key"},
  };
  expect_outcomes(domain::slot_kind_names(), kinds);

  const ReadCase levels[] = {
      {R"("Soft")", R"("Soft")"},
      {R"({"Strong":null})", R"("Strong")"},
      {R"("Blocked")", R"("Blocked")"},
      {R"("BLOCKED")",
       "error: unknown variant `BLOCKED`, expected one of `Soft`, `Strong`, `Blocked`"},
      {R"(1)", "error: invalid type: integer `1`, expected string or map"},
  };
  expect_outcomes(domain::avoidance_level_names(), levels);

  // These names are stored in lower case, unlike the days, kinds and levels above, so here the
  // capitalised form is the unknown one.
  const ReadCase schedulings[] = {
      {R"("together")", R"("together")"},
      {R"("independent")", R"("independent")"},
      {R"("Together")", "error: unknown variant `Together`, expected `independent` or `together`"},
  };
  expect_outcomes(domain::complementary_scheduling_names(), schedulings);
}

TEST(FixedChoices, TakeAnEmptyObjectAsTheUnitOnlyOnTheEventRoad) {
  // With the default context this same input is an error in the test above. The event context
  // takes {} like null, but a map with a member in it, as in the last check here, is still
  // refused.
  EXPECT_EQ(read_outcome(domain::day_of_week_names(), R"({"Friday":{}})", json::Context::event()),
            R"("Friday")");
  EXPECT_EQ(read_outcome(domain::avoidance_level_names(), R"({"Soft":{}})", json::Context::event()),
            R"("Soft")");
  EXPECT_EQ(read_outcome(domain::slot_kind_names(), R"({"Break":{"x":1}})", json::Context::event()),
            "error: invalid type: map, expected unit");
}

}  // namespace
}  // namespace tessaryn::persistence
