/*
 * Pins down what the read side of a school returns: empty lists and default objectives for a new
 * school, and a fixed order for each list tested here. Contents are placed with the builders in an
 * order that differs from the expected one, so a list that merely kept insertion order would fail.
 * The last test leaves the school aside and checks the arithmetic of a teacher's weekly on-call
 * total.
 */
#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

// The parse result is unwrapped without a check, so the text has to be a valid id.
EntityId id(std::string_view text) { return EntityId::parse(text).value(); }

TEST(SchoolAccessorsTest, EmptySchoolListsNothing) {
  const SchoolUnderTest school(test_id(1, 1), "Empty");
  EXPECT_EQ(school.name(), "Empty");
  EXPECT_TRUE(school.departments().empty());
  EXPECT_TRUE(school.subjects().empty());
  EXPECT_TRUE(school.teachers().empty());
  EXPECT_TRUE(school.class_groups().empty());
  EXPECT_TRUE(school.rooms().empty());
  EXPECT_TRUE(school.schedule().time_slots().empty());
  EXPECT_TRUE(school.elective_blocks().empty());
  EXPECT_TRUE(school.simultaneous_groups().empty());
  EXPECT_TRUE(school.follows_groups().empty());
  EXPECT_TRUE(school.complementary_activities().empty());
  EXPECT_TRUE(school.turns().empty());
  EXPECT_TRUE(school.teacher_slot_avoidances().empty());
  EXPECT_TRUE(school.class_group_slot_blocks().empty());
  EXPECT_TRUE(school.roster_pins().empty());
  EXPECT_EQ(school.rostering_objectives(), RosteringObjectives{});
  EXPECT_EQ(school.class_days(), 0u);
}

// Ids compare as unsigned bytes from the first one on. With signed comparison, 0x80 in the leading
// byte would count as negative and put high before low.
TEST(SchoolAccessorsTest, ListsFollowUnsignedIdOrder) {
  SchoolUnderTest school(test_id(1, 1), "School");
  const EntityId high = id("80000000-0000-0000-0000-000000000000");
  const EntityId low = id("7fffffff-ffff-ffff-ffff-ffffffffffff");
  // These two share their first eight bytes, so the order is decided in the second half, where
  // 0x80 must again rank above 0x00.
  const EntityId same_prefix_high = id("00000000-0000-0001-8000-000000000000");
  const EntityId same_prefix_low = id("00000000-0000-0001-0000-000000000001");
  for (const EntityId& subject : {high, low, same_prefix_high, same_prefix_low}) {
    put_subject(school, subject);
  }
  std::vector<EntityId> listed;
  for (const Subject* subject : school.subjects()) listed.push_back(subject->id);
  EXPECT_EQ(listed, (std::vector<EntityId>{same_prefix_low, same_prefix_high, low, high}));
}

// Position is compared first and may be negative, so -1 leads. The two turns at position 0 fall
// back to id order, number 2 before number 3, although 3 was placed first.
TEST(SchoolAccessorsTest, TurnsByPositionThenId) {
  SchoolUnderTest school(test_id(1, 1), "School");
  put_turn(school, test_id(2, 3), 0);
  put_turn(school, test_id(2, 1), 1);
  put_turn(school, test_id(2, 2), 0);
  put_turn(school, test_id(2, 4), -1);
  std::vector<EntityId> listed;
  for (const Turn* turn : school.turns()) listed.push_back(turn->id);
  EXPECT_EQ(listed,
            (std::vector<EntityId>{test_id(2, 4), test_id(2, 2), test_id(2, 3), test_id(2, 1)}));
}

// The three collections are sorted by their keys: pins by kind and then ids, avoidances by teacher
// and then slot, blocks by class group and then slot.
TEST(SchoolAccessorsTest, PinsAvoidancesAndBlocksInKeyOrder) {
  SchoolUnderTest school(test_id(1, 1), "School");
  // The elective pin has the lowest ids and the sessions begin with the high tag 0xF0, yet
  // sessions are expected first, so the kind outranks the ids. The two sessions differ only in
  // their last id, which settles their order.
  const RosterPin elective = RosterPin::elective_block_slot(test_id(0x00, 1), test_id(0x00, 1));
  const RosterPin session_late =
      RosterPin::session(test_id(0xF0, 1), test_id(0x00, 1), test_id(0x00, 1));
  const RosterPin session_early =
      RosterPin::session(test_id(0xF0, 1), test_id(0x00, 1), test_id(0x00, 0));
  for (const RosterPin& pin : {elective, session_late, session_early}) put_pin(school, pin);
  EXPECT_EQ(school.roster_pins(), (std::vector<RosterPin>{session_early, session_late, elective}));

  put_avoidance(school, test_id(2, 2), test_id(3, 1), TeacherSlotAvoidanceLevel::Soft);
  put_avoidance(school, test_id(2, 1), test_id(3, 2), TeacherSlotAvoidanceLevel::Blocked);
  put_avoidance(school, test_id(2, 1), test_id(3, 1), TeacherSlotAvoidanceLevel::Strong);
  const std::vector<TeacherSlotAvoidance> avoidances = school.teacher_slot_avoidances();
  ASSERT_EQ(avoidances.size(), 3u);
  EXPECT_EQ(avoidances[0], (TeacherSlotAvoidance{test_id(2, 1), test_id(3, 1),
                                                 TeacherSlotAvoidanceLevel::Strong}));
  EXPECT_EQ(avoidances[1].time_slot_id, test_id(3, 2));
  EXPECT_EQ(avoidances[2].teacher_id, test_id(2, 2));

  // The group with the lower id is added last and given the higher slot number, which shows that
  // the class group outranks the slot in the order.
  block_slot(school, test_id(4, 2), test_id(3, 1));
  block_slot(school, test_id(4, 1), test_id(3, 9));
  EXPECT_EQ(school.class_group_slot_blocks().front(),
            (ClassGroupSlotBlock{test_id(4, 1), test_id(3, 9)}));
  EXPECT_TRUE(school.is_slot_blocked(test_id(4, 2), test_id(3, 1)));
  // Slot 9 is blocked for group 1 only, so a block must match on both parts of its key.
  EXPECT_FALSE(school.is_slot_blocked(test_id(4, 2), test_id(3, 9)));
}

// The total is the sum over all turns, 2 + 3 = 5, and 0 with no entries. It wraps on overflow:
// 2147483647 + 1 gives the lowest 32-bit value.
TEST(SchoolAccessorsTest, WeeklyOnCallWrapsInThirtyTwoBits) {
  Teacher teacher;
  EXPECT_EQ(teacher.weekly_on_call(), 0);
  teacher.on_call_by_turn = {{test_id(1, 1), 2}, {test_id(1, 2), 3}};
  EXPECT_EQ(teacher.weekly_on_call(), 5);
  teacher.on_call_by_turn = {{test_id(1, 1), 2147483647}, {test_id(1, 2), 1}};
  // The lowest value is written as a subtraction because 2147483648 does not fit in a 32-bit int
  // literal.
  EXPECT_EQ(teacher.weekly_on_call(), -2147483647 - 1);
}

}  // namespace
}  // namespace tessaryn::domain
