/*
 * Follows block patterns from the free functions that derive and check them to the school's
 * setters that store them. default_block_pattern picks a pattern from a weekly count and the
 * number of class days, and check_block_pattern reports the first rule a pattern breaks. The
 * setters find the owner first, then check the pattern, and on success store it and drop pins that
 * no longer fit. Their fixture has a week of four days, with a requirement and an elective block
 * of four lessons each.
 */
#include "domain/src/school/block_pattern/block_pattern.hpp"

#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"
#include "domain/tests/support/block_pattern_totals.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// Up to one lesson a day stays spread. Above that the lessons go in pairs, with a single one for
// an odd count: 7 lessons make 2+2+2+1, four blocks on five days. When the pairs need more days
// than there are, as with 11 lessons (six blocks on five days) or 7 on three days, one block takes
// the whole count.
TEST(DefaultBlockPatternTest, FromWeeklySlotsAndClassDays) {
  struct Case {
    std::int32_t weekly;
    std::uint32_t days;
    BlockPattern expected;
  };
  for (const Case& c : {
           Case{4, 5, BlockPattern::spread()},
           Case{5, 5, BlockPattern::spread()},
           Case{6, 5, BlockPattern::fixed_blocks({2, 2, 2})},
           Case{7, 5, BlockPattern::fixed_blocks({2, 2, 2, 1})},
           Case{11, 5, BlockPattern::fixed_blocks({11})},
           Case{7, 3, BlockPattern::fixed_blocks({7})},
           Case{40, 0, BlockPattern::spread()},
           Case{0, 5, BlockPattern::spread()},
           Case{-2, 5, BlockPattern::spread()},
           Case{255, 5, BlockPattern::fixed_blocks({255})},
           // No block length holds more than 255 lessons: such a count stays spread.
           Case{256, 5, BlockPattern::spread()},
           Case{2147483647, 7, BlockPattern::spread()},
       }) {
    EXPECT_EQ(default_block_pattern(c.weekly, c.days), c.expected) << c.weekly << "/" << c.days;
  }
}

// The sum is checked before the gaps and the gaps before the days. Blocks {3, 2} with three gaps
// break two rules at once, since 5 is not 4 and two blocks have one gap between them, and the sum
// is what gets reported.
TEST(BlockPatternRulesTest, FirstBrokenRuleWins) {
  struct Case {
    BlockPattern pattern;
    std::int32_t weekly;
    std::uint32_t days;
    std::optional<Kind> error;
  };
  // Blocks take one day each plus the gap days between them: {2, 1, 1} with gaps {1, 1} needs 3 +
  // 2 = 5 days, so it passes with five and fails with four. With zero class days the day limits do
  // not apply. The gap of 255 needs 257 days and the blocks of 200 sum to 400; both totals would
  // wrap in eight bits and give the wrong answer.
  for (const Case& c : {
           Case{BlockPattern::fixed_blocks({}), 4, 5, Kind::FixedBlocksSumMismatch},
           Case{BlockPattern::fixed_blocks({2, 0, 2}), 4, 5, Kind::FixedBlocksSumMismatch},
           Case{BlockPattern::fixed_blocks({3, 2}), 4, 5, Kind::FixedBlocksSumMismatch},
           Case{BlockPattern::fixed_blocks({3, 2}, {9, 9, 9}), 4, 5, Kind::FixedBlocksSumMismatch},
           Case{BlockPattern::fixed_blocks({2, 1, 1}, {1}), 4, 5, Kind::FixedBlocksGapsMismatch},
           Case{BlockPattern::fixed_blocks({2, 1, 1}, {1, 1}), 4, 4,
                Kind::FixedBlocksExceedClassDays},
           Case{BlockPattern::fixed_blocks({2, 1, 1}, {1, 1}), 4, 5, std::nullopt},
           Case{BlockPattern::fixed_blocks({2, 1, 1}, {1, 1}), 4, 0, std::nullopt},
           Case{BlockPattern::fixed_blocks({2, 2}, {255}), 4, 7, Kind::FixedBlocksExceedClassDays},
           Case{BlockPattern::fixed_blocks({200, 200}), 400, 5, std::nullopt},
           Case{BlockPattern::fixed_blocks({1}), -1, 5, Kind::FixedBlocksSumMismatch},
           Case{BlockPattern::spread(), 6, 5, Kind::SpreadExceedsClassDays},
           Case{BlockPattern::spread(), 5, 5, std::nullopt},
           Case{BlockPattern::spread(), 60, 0, std::nullopt},
       }) {
    const DomainResult result = check_block_pattern(c.pattern, c.weekly, c.days);
    if (c.error) {
      // The assertion ends the test before error() is read from a result that holds no error.
      ASSERT_FALSE(result.has_value()) << c.weekly;
      EXPECT_EQ(result.error().kind(), *c.error) << c.weekly;
    } else {
      // GoogleTest evaluates the streamed message on failure alone, so error() is not touched when
      // the result is a success.
      EXPECT_TRUE(result.has_value()) << result.error().variant_name();
    }
  }
}

// Block lengths do not count: {2, 2, 1} with gaps {1, 0} gives 1. Two gaps of 255 give 510, which
// needs more than eight bits.
TEST(BlockPatternTest, FixedTotalSumsTheGaps) {
  EXPECT_EQ(fixed_total(BlockPattern::spread()), 0u);
  EXPECT_EQ(fixed_total(BlockPattern::fixed_blocks({2, 2, 1}, {1, 0})), 1u);
  EXPECT_EQ(fixed_total(BlockPattern::fixed_blocks({1, 1, 1}, {255, 255})), 510u);
}

class PatternSetterTest : public testing::Test {
 protected:
  PatternSetterTest() : school_(school_with_week(4, 6)) {
    put_class_group(school_, class_group_id(1));
    put_requirement(school_, class_group_id(1), subject_id(1), 4);
    put_elective_block(school_, block_id(1), {class_group_id(1)}, 4);
  }
  SchoolUnderTest school_;
};

TEST_F(PatternSetterTest, LooksUpTheOwnerBeforeThePattern) {
  // The same broken pattern goes into the first four calls, so a lookup error shows that the owner
  // is examined before the pattern.
  const BlockPattern bad = BlockPattern::fixed_blocks({});
  EXPECT_EQ(school_.set_subject_requirement_block_pattern(class_group_id(9), subject_id(1), bad)
                .error()
                .kind(),
            Kind::ClassGroupNotFound);
  EXPECT_EQ(school_.set_subject_requirement_block_pattern(class_group_id(1), subject_id(9), bad)
                .error()
                .kind(),
            Kind::SubjectNotRequiredInClassGroup);
  EXPECT_EQ(school_.set_elective_block_block_pattern(block_id(9), bad).error().kind(),
            Kind::ElectiveBlockNotFound);
  EXPECT_EQ(school_.set_elective_block_block_pattern(block_id(1), bad).error().kind(),
            Kind::FixedBlocksSumMismatch);
  // The blocks sum to 4 as required, but three blocks and two gap days need five days and this
  // week has four. The refused call must leave the school as it was.
  const SchoolUnderTest before = school_;
  EXPECT_FALSE(
      school_
          .set_subject_requirement_block_pattern(class_group_id(1), subject_id(1),
                                                 BlockPattern::fixed_blocks({2, 1, 1}, {1, 1}))
          .has_value());
  EXPECT_EQ(school_, before);
}

TEST_F(PatternSetterTest, StoresThePatternAndPrunesPins) {
  // Two pins on one Monday are what a spread pattern cannot keep.
  for (const std::uint16_t position : {0, 1}) {
    put_pin(school_,
            RosterPin::session(class_group_id(1), subject_id(1), slot_id(Monday, position)));
  }
  put_pin(school_, RosterPin::session(class_group_id(1), subject_id(1), slot_id(Tuesday, 0)));
  ASSERT_TRUE(school_
                  .set_subject_requirement_block_pattern(class_group_id(1), subject_id(1),
                                                         BlockPattern::spread())
                  .has_value());
  EXPECT_EQ(school_.find_requirement(class_group_id(1), subject_id(1))->block_pattern,
            BlockPattern::spread());
  // One pin per day survives: on Monday the one first in pin order.
  EXPECT_EQ(school_.roster_pins(),
            (std::vector<RosterPin>{
                RosterPin::session(class_group_id(1), subject_id(1), slot_id(Monday, 0)),
                RosterPin::session(class_group_id(1), subject_id(1), slot_id(Tuesday, 0))}));

  // The elective block has four weekly lessons, so 2 + 2 meets the sum rule.
  const BlockPattern blocks = BlockPattern::fixed_blocks({2, 2});
  ASSERT_TRUE(school_.set_elective_block_block_pattern(block_id(1), blocks).has_value());
  EXPECT_EQ(school_.find_elective_block(block_id(1))->block_pattern, blocks);
}

}  // namespace
}  // namespace tessaryn::domain
