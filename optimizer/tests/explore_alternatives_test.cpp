/*
 * Checks the search for alternative repair lists when a school cannot be rostered as it stands.
 * Tiny schools with a single slot make the possible repairs few enough to name, so the tests can
 * say which list each round gives and when the rounds run out. Other cases cover the time each
 * round gets, a school that needs no repair, a broken input and a cancelled token.
 */
#include "optimizer/src/run/explore_alternatives.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "optimizer/tests/input_fixtures.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// One Class slot; the class group needs `lessons` lessons of a teacher who has Blocked the slot
// when `blocked`.
OptimizerInput one_slot_school(int lessons, bool blocked) {
  OptimizerInput input;
  input.time_slots = week(1, 1);
  input.teachers = {teacher(100)};
  input.subjects = {subject(1)};
  input.rooms = {general_room(10, 30)};
  input.class_groups = {class_group(20, 20, {requirement(1, lessons, id(100))})};
  if (blocked) {
    input.teacher_slot_avoidances = {
        {input.time_slots[0], id(100), domain::TeacherSlotAvoidanceLevel::Blocked}};
  }
  input.rostering_objectives = plain_objectives();
  return input;
}

// A round gets a third of the total, held between 10 seconds and kExplorationRoundAtMost: 45 gives
// 15, 31 gives 31/3, while 0 and negative totals give 10.
TEST(ExploreAlternativesTest, TheExplorationGrantsEachRoundAThirdAndAtLeastTenSeconds) {
  const std::vector<std::pair<double, double>> cases = {
      {120, 40}, {45, 15}, {30, 10},     {31, 31.0 / 3},
      {0, 10},   {-5, 10}, {-1e308, 10}, {1e308, kExplorationRoundAtMost},
  };
  for (const ExplorationRoundRow& round : kExplorationPlan) {
    for (const auto& [total, limit] : cases) {
      EXPECT_EQ(exploration_round_seconds(round, total), limit) << total;
    }
  }
  // Comparisons with NaN are false, so a clamp can let it through depending on how it is written;
  // the result has to be the lower bound.
  EXPECT_EQ(exploration_round_seconds(kExplorationRound, std::nan("")), 10.0);
}

TEST(ExploreAlternativesTest, RoundsGiveDifferentRepairLists) {
  auto token = CancelToken::create();
  // Unblock the slot (cheapest), or else drop the lesson; nothing is left for a third round.
  auto two = explore_alternatives(one_slot_school(1, true), kExplorationPlan, 2.0, *token);
  ASSERT_TRUE(two.has_value());
  ASSERT_EQ(two->size(), 2u);
  EXPECT_TRUE(std::holds_alternative<roster::UnblockTeacherSlot>(two->at(0).at(0)));
  EXPECT_TRUE(std::holds_alternative<roster::DropSessions>(two->at(1).at(0)));
  EXPECT_NE(two->at(0), two->at(1));

  // One way only: two lessons in one slot; the next round must place both and cannot.
  auto one = explore_alternatives(one_slot_school(2, false), kExplorationPlan, 2.0, *token);
  ASSERT_TRUE(one.has_value());
  // The slot holds one of the two lessons, so dropping one is the only repair, and the plan's
  // further rounds add no list.
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ(one->at(0), (std::vector<roster::RosterRepair>{roster::DropSessions{
                            "Group 20/Subject 1", 1, id(20), id(1), std::nullopt}}));
}

TEST(ExploreAlternativesTest, NothingToRepairCancelledAndSetupErrors) {
  auto token = CancelToken::create();
  auto none = explore_alternatives(small_school(2), kExplorationPlan, 2.0, *token);
  ASSERT_TRUE(none.has_value());
  // A school that can be rostered gives no lists at all, not one list without repairs.
  EXPECT_TRUE(none->empty());

  // The same school gave two lists above; with only the first round of the plan it gives one.
  auto last_round_zero = explore_alternatives(one_slot_school(1, true),
                                              std::span(kExplorationPlan).first(1), 2.0, *token);
  ASSERT_TRUE(last_round_zero.has_value());
  EXPECT_EQ(last_round_zero->size(), 1u);

  OptimizerInput broken = one_slot_school(1, false);
  // A requirement without a teacher is a fault of the input, reported as an error and not as an
  // empty result.
  broken.class_groups[0].weekly_subject_requirements[0].teacher_id.reset();
  auto error = explore_alternatives(broken, kExplorationPlan, 2.0, *token);
  ASSERT_FALSE(error.has_value());
  EXPECT_NE(error.error().setup_error(), nullptr);

  // Cancelled last because the calls above share the token. A cancel is not an error: the result
  // has a value, and it is empty.
  token->cancel();
  auto cancelled = explore_alternatives(one_slot_school(1, true), kExplorationPlan, 2.0, *token);
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_TRUE(cancelled->empty());
}

}  // namespace
}  // namespace tessaryn::optimizer
