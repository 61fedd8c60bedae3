/*
 * Checks which sets of pinned lessons a block pattern can still hold, at two levels.
 * pins_fit_block_pattern takes a schedule and slot ids, while assign_runs_to_blocks receives day
 * runs that are already worked out and matches them to block lengths. The fixture supplies a week
 * of five days with six class slots each; the test on breaks builds its own Monday instead. A
 * first test covers the counts of class days and class slots.
 */
#include "domain/src/school/block_pattern_pins.hpp"

#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using enum DayOfWeek;

// The Saturday break adds neither a day nor a slot: five days of two class slots give 5 and 10.
TEST(ClassDaysTest, CountsDaysWithAClassSlot) {
  SchoolUnderTest school = school_with_week(5, 2);
  put_time_slot(school, slot_id(Saturday, 0), Saturday, 9, SlotKind::Break);
  EXPECT_EQ(school.class_days(), 5u);
  EXPECT_EQ(school.class_slot_count(), 10u);

  SchoolUnderTest breaks_only(test_id(1, 1), "Breaks");
  put_time_slot(breaks_only, slot_id(Monday, 0), Monday, 10, SlotKind::Break);
  EXPECT_EQ(breaks_only.class_days(), 0u);
}

class CoverTest : public testing::Test {
 protected:
  CoverTest() : school_(school_with_week(5, 6)) {}

  bool fits(std::vector<EntityId> pins, const BlockPattern& pattern, bool one_per_day = true) {
    return pins_fit_block_pattern(school_.schedule(), pins, pattern, one_per_day);
  }

  SchoolUnderTest school_;
};

TEST_F(CoverTest, FixedBlocksNeedRunsThatFitTheirBlocks) {
  const BlockPattern two_one = BlockPattern::fixed_blocks({2, 1});
  // Positions 0 and 2 span three lessons, counting the unpinned one between them, which is more
  // than the block of 2 can cover.
  EXPECT_FALSE(fits({slot_id(Monday, 0), slot_id(Monday, 2)}, two_one));
  EXPECT_TRUE(fits({slot_id(Monday, 0), slot_id(Monday, 1), slot_id(Tuesday, 3)}, two_one));
  // Pins on three days make three runs, and the pattern has two blocks to give.
  EXPECT_FALSE(fits({slot_id(Monday, 0), slot_id(Tuesday, 0), slot_id(Wednesday, 0)}, two_one));
  EXPECT_TRUE(fits({}, two_one));
  // The search is exhaustive: the run of span 3 needs the block of 3 even when seen last.
  EXPECT_TRUE(fits({slot_id(Monday, 0), slot_id(Tuesday, 0), slot_id(Tuesday, 1),
                    slot_id(Wednesday, 0), slot_id(Wednesday, 2)},
                   BlockPattern::fixed_blocks({2, 3, 2})));
}

TEST_F(CoverTest, BreaksDoNotInterruptPositions) {
  SchoolUnderTest school = school_with_week(0, 0);
  put_time_slot(school, test_id(kSlotTag, 1), Monday, 8);
  put_time_slot(school, test_id(kSlotTag, 2), Monday, 9, SlotKind::Break);
  put_time_slot(school, test_id(kSlotTag, 3), Monday, 10);
  // The break at 9 takes no position, so the lessons at 8 and 10 are neighbours and fill one block
  // of 2.
  const std::vector<EntityId> pins = {test_id(kSlotTag, 1), test_id(kSlotTag, 3)};
  EXPECT_TRUE(
      pins_fit_block_pattern(school.schedule(), pins, BlockPattern::fixed_blocks({2}), true));
  // A pin on a break is refused under both kinds of pattern, even with the daily limit off.
  const std::vector<EntityId> on_break = {test_id(kSlotTag, 2)};
  EXPECT_FALSE(pins_fit_block_pattern(school.schedule(), on_break, BlockPattern::spread(), false));
  EXPECT_FALSE(
      pins_fit_block_pattern(school.schedule(), on_break, BlockPattern::fixed_blocks({1}), true));
}

TEST_F(CoverTest, SpreadAllowsOneLessonADayWhenEnforced) {
  const std::vector<EntityId> same_day = {slot_id(Monday, 0), slot_id(Monday, 3)};
  EXPECT_FALSE(fits(same_day, BlockPattern::spread(), true));
  EXPECT_TRUE(fits(same_day, BlockPattern::spread(), false));
  EXPECT_TRUE(fits({slot_id(Monday, 0), slot_id(Friday, 3)}, BlockPattern::spread(), true));
  // With the daily limit off, this pin is refused because of its id, not because of a second
  // lesson that day.
  EXPECT_FALSE(fits({test_id(0x77, 1)}, BlockPattern::spread(), false));
}

TEST(AssignRunsTest, TriesEveryBlockForEveryRun) {
  const std::vector<std::uint8_t> blocks = {2, 2, 3};
  // The middle number is the span of the run and the last is the number of positions in the day.
  // The first run spans 3, so it has to pass over both blocks of 2 and leave them to the other
  // runs.
  const std::vector<PinnedDayRun> runs = {{2, 3, 6}, {2, 2, 6}, {1, 2, 6}};
  std::vector<bool> used(3, false);
  EXPECT_TRUE(assign_runs_to_blocks(blocks, runs, used));

  // A span of 4 is longer than the longest block, 3.
  const std::vector<PinnedDayRun> too_long = {{2, 4, 6}};
  std::vector<bool> unused(3, false);
  EXPECT_FALSE(assign_runs_to_blocks(blocks, too_long, unused));
  // A block longer than the day holds does not fit.
  const std::vector<std::uint8_t> long_block = {5};
  // The span of 1 would fit, but a day of 4 positions cannot hold the block of 5.
  const std::vector<PinnedDayRun> short_day = {{1, 1, 4}};
  std::vector<bool> one(1, false);
  EXPECT_FALSE(assign_runs_to_blocks(long_block, short_day, one));
  // A run needs a block, so an empty block list fails.
  std::vector<bool> none;
  EXPECT_FALSE(assign_runs_to_blocks({}, short_day, none));
}

}  // namespace
}  // namespace tessaryn::domain
