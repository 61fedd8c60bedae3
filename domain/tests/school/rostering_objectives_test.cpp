/*
 * Checks the default planning objectives of a school, how out-of-range values are clamped when
 * stored, and how a level from 0 to 4 turns a base weight into a solver weight. The clamping test
 * writes through the change method that SchoolUnderTest opens up and reads the result back from
 * the school. The other two tests need no school and work on a default object or on the free
 * functions.
 */
#include "domain/src/school/rostering_objectives.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

TEST(RosteringObjectivesTest, DefaultsOfANewSchool) {
  const RosteringObjectives defaults;
  EXPECT_TRUE(defaults.compact_teacher_days.enabled);
  EXPECT_TRUE(defaults.compact_group_days.enabled);
  EXPECT_TRUE(defaults.balance_teacher_load.enabled);
  EXPECT_FALSE(defaults.min_daily_teaching_slots.enabled);
  EXPECT_EQ(defaults.min_daily_teaching_slots.minimum, 2);
  EXPECT_FALSE(defaults.max_weekly_in_school_slots.enabled);
  EXPECT_EQ(defaults.max_weekly_in_school_slots.maximum, 25);
  EXPECT_FALSE(defaults.max_weekly_in_school_slots.ignore_break_gaps);
  EXPECT_EQ(defaults.solver_balance, (SolverBalance{2, 2, 2, 2, 2}));
}

// Numbers are pulled into range on storing instead of being refused, while the enabled and ignore
// flags pass through unchanged, even when an objective is switched off.
TEST(RosteringObjectivesTest, SetterClampsNumbersAndKeepsFlags) {
  struct Case {
    std::int32_t minimum, stored_minimum, maximum, stored_maximum;
  };
  // The minimum is held between 1 and 8, so 0 and -3 become 1 and 9 becomes 8. The maximum has a
  // floor of 1, and 1000 is stored as given.
  for (const Case& c :
       {Case{0, 1, 0, 1}, Case{-3, 1, 1000, 1000}, Case{9, 8, -5, 1}, Case{8, 8, 1, 1}}) {
    SchoolUnderTest school(test_id(1, 1), "School");
    RosteringObjectives objectives;
    objectives.compact_teacher_days.enabled = false;
    objectives.min_daily_teaching_slots = {false, c.minimum};
    objectives.max_weekly_in_school_slots = {true, c.maximum, true};
    objectives.solver_balance = {0, 4, 5, 200, 255};
    school.set_rostering_objectives(objectives);
    const RosteringObjectives& stored = school.rostering_objectives();
    EXPECT_EQ(stored.min_daily_teaching_slots.minimum, c.stored_minimum);
    EXPECT_EQ(stored.max_weekly_in_school_slots.maximum, c.stored_maximum);
    EXPECT_EQ(stored.solver_balance, (SolverBalance{0, 4, 4, 4, 4}));
    EXPECT_FALSE(stored.compact_teacher_days.enabled);
    EXPECT_FALSE(stored.min_daily_teaching_slots.enabled);
    EXPECT_TRUE(stored.max_weekly_in_school_slots.enabled);
    EXPECT_TRUE(stored.max_weekly_in_school_slots.ignore_break_gaps);
  }
}

// Level 2 leaves the base as it is, and each step doubles or halves it: base 10 gives 10/4 = 2,
// 10/2 = 5, 10, 20 and 40.
TEST(RosteringObjectivesTest, WeightsDoublePerLevel) {
  const std::int64_t expected[] = {2, 5, 10, 20, 40};
  for (std::uint8_t level = 0; level < 5; ++level) {
    EXPECT_EQ(objective_weight(level, 10), expected[level]);
  }
  // A level above 4 counts as 4, hence 10 * 4 = 40. At level 0 the division truncates towards
  // zero: 3/4 gives 0 and -10/4 gives -2, not -3.
  EXPECT_EQ(objective_weight(9, 10), 40);
  EXPECT_EQ(objective_weight(0, 3), 0);
  EXPECT_EQ(objective_weight(0, -10), -2);
  EXPECT_EQ(clamp_objective_levels({0, 4, 5, 200, 255}), (SolverBalance{0, 4, 4, 4, 4}));
  // A product beyond 64 bits wraps instead of overflowing.
  EXPECT_EQ(objective_weight(4, std::numeric_limits<std::int64_t>::max()), -4);
}

}  // namespace
}  // namespace tessaryn::domain
