/*
 * Checks which roster slots can be pinned for a class group's session or for an elective block,
 * and which stored pins survive pruning. Pins made through the school are checked against the
 * slot, the weekly slots, the block pattern and the other pins. The pruning tests instead put pins
 * in directly or change the schedule underneath them, then ask the school to drop what no longer
 * fits. Because a block occupies each of its participants, several tests use class groups 1 and 3
 * to provoke clashes through block 1.
 */
#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// Five days of six class slots; class groups 1 and 2 with subject 1 (3 a week, spread) and
// subject 2 (3 a week, [2, 1]); block 1 of class groups 1 and 3, 2 a week.
class RosterPinsTest : public testing::Test {
 protected:
  RosterPinsTest() : school_(school_with_week(5, 6)) {
    // A break slot is added to Monday with an id position well away from the class slots, which
    // run from 0 to 5.
    put_time_slot(school_, slot_id(Monday, 15), Monday, 20, SlotKind::Break);
    for (const std::uint16_t group : {1, 2, 3}) {
      put_class_group(school_, class_group_id(group));
    }
    for (const std::uint16_t group : {1, 2}) {
      put_requirement(school_, class_group_id(group), subject_id(1), 3);
      put_requirement(school_, class_group_id(group), subject_id(2), 3,
                      BlockPattern::fixed_blocks({2, 1}));
    }
    put_elective_block(school_, block_id(1), {class_group_id(1), class_group_id(3)}, 2);
  }

  // Only puts ids together. Unknown class groups, subjects or slots are accepted here and are
  // judged when the pin reaches the school.
  static RosterPin session(std::uint16_t group, std::uint16_t subject, DayOfWeek day,
                           std::uint16_t position) {
    return RosterPin::session(class_group_id(group), subject_id(subject), slot_id(day, position));
  }
  static RosterPin elective(std::uint16_t block, DayOfWeek day, std::uint16_t position) {
    return RosterPin::elective_block_slot(block_id(block), slot_id(day, position));
  }

  // An empty result means the school accepted the pin; otherwise the error kind says which rule
  // refused it.
  std::optional<Kind> pin(const RosterPin& pin) {
    const DomainResult result = school_.pin_roster_slot(pin);
    if (result) return std::nullopt;
    return result.error().kind();
  }

  SchoolUnderTest school_;
};

TEST_F(RosterPinsTest, ChecksInOrder) {
  struct Case {
    const char* what;
    RosterPin pin;
    Kind error;
  };
  // Slot, class group and subject are all unknown, so the expected kind shows that the slot is
  // looked up first.
  const RosterPin unknown_everything =
      RosterPin::session(class_group_id(9), subject_id(9), test_id(kSlotTag, 999));
  for (const Case& c : {
           Case{"unknown slot first", unknown_everything, Kind::TimeSlotNotFound},
           Case{"break slot", session(9, 9, Monday, 15), Kind::RosterPinSlotUnavailable},
           Case{"unknown class group", session(9, 1, Monday, 0), Kind::ClassGroupNotFound},
           Case{"no requirement", session(3, 1, Monday, 0), Kind::SubjectNotRequiredInClassGroup},
           Case{"unknown block", elective(9, Monday, 0), Kind::ElectiveBlockNotFound},
       }) {
    EXPECT_EQ(pin(c.pin), c.error) << c.what;
  }
  EXPECT_TRUE(school_.roster_pins().empty());
}

TEST_F(RosterPinsTest, RefusesPinsBeyondTheWeeklySlotsBeforeBlockedSlots) {
  // These three pins use up the 3 weekly slots of subject 1.
  for (const DayOfWeek day : {Monday, Tuesday, Wednesday}) {
    ASSERT_EQ(pin(session(1, 1, day, 0)), std::nullopt);
  }
  block_slot(school_, class_group_id(1), slot_id(Thursday, 0));
  // Thursday would be a fourth pin and is also blocked. The weekly limit is reported first;
  // subject 2 has no pins yet, so the next call fails on the blocked slot.
  EXPECT_EQ(pin(session(1, 1, Thursday, 0)), Kind::RosterPinConflict);
  EXPECT_EQ(pin(session(1, 2, Thursday, 0)), Kind::RosterPinSlotUnavailable);
  // Pinning what is already pinned changes nothing, whatever the rules say now.
  EXPECT_EQ(pin(session(1, 1, Monday, 0)), std::nullopt);
  EXPECT_EQ(school_.roster_pins().size(), 3u);
}

TEST_F(RosterPinsTest, FollowsTheBlockPattern) {
  // A spread requirement takes one slot a day, so a second pin on Monday is refused even at a
  // distance from the first.
  EXPECT_EQ(pin(session(1, 1, Monday, 0)), std::nullopt);
  EXPECT_EQ(pin(session(1, 1, Monday, 3)), Kind::RosterPinBlockPatternMismatch);

  EXPECT_EQ(pin(session(2, 2, Monday, 0)), std::nullopt);
  // Positions 0 and 2 are not adjacent and cannot form the block of two. Position 1 can, and
  // Tuesday then takes the single slot.
  EXPECT_EQ(pin(session(2, 2, Monday, 2)), Kind::RosterPinBlockPatternMismatch);
  EXPECT_EQ(pin(session(2, 2, Monday, 1)), std::nullopt);
  EXPECT_EQ(pin(session(2, 2, Tuesday, 0)), std::nullopt);

  EXPECT_EQ(pin(session(1, 2, Monday, 5)), std::nullopt);
  EXPECT_EQ(pin(session(1, 2, Tuesday, 5)), std::nullopt);
  // The pattern of 2 and 1 has two blocks, so it covers two days at most. A pin on a third day can
  // no longer fit, although the weekly limit of 3 is not yet reached.
  EXPECT_EQ(pin(session(1, 2, Wednesday, 5)), Kind::RosterPinBlockPatternMismatch);
}

TEST_F(RosterPinsTest, SpreadBlockBeyondClassDaysAcceptsTwoPinsADay) {
  // Writing the field directly skips the setter, which would also reset the pattern. Six slots
  // over five class days mean that some day must hold two.
  elective_block(school_, block_id(1)).weekly_slots_required = 6;
  EXPECT_EQ(pin(elective(1, Monday, 0)), std::nullopt);
  EXPECT_EQ(pin(elective(1, Monday, 1)), std::nullopt);
  // A requirement with the same 6 a week gets no such allowance: its second pin on a day is still
  // refused.
  put_requirement(school_, class_group_id(3), subject_id(3), 6);
  EXPECT_EQ(pin(session(3, 3, Tuesday, 0)), std::nullopt);
  EXPECT_EQ(pin(session(3, 3, Tuesday, 1)), Kind::RosterPinBlockPatternMismatch);
}

TEST_F(RosterPinsTest, RefusesDoubleBookedClassGroups) {
  // Blocking the slot for one participant is enough to make it unavailable to the whole block.
  block_slot(school_, class_group_id(3), slot_id(Friday, 0));
  EXPECT_EQ(pin(elective(1, Friday, 0)), Kind::RosterPinSlotUnavailable);

  ASSERT_EQ(pin(elective(1, Monday, 0)), std::nullopt);
  // Class group 1 is busy through the block's pin. Class group 2 is outside the block, so it is
  // free until its own session is pinned there.
  EXPECT_EQ(pin(session(1, 1, Monday, 0)), Kind::RosterPinConflict);
  EXPECT_EQ(pin(session(2, 1, Monday, 0)), std::nullopt);
  EXPECT_EQ(pin(session(2, 2, Monday, 0)), Kind::RosterPinConflict);
}

TEST_F(RosterPinsTest, UnpinAndClear) {
  ASSERT_EQ(pin(session(1, 1, Monday, 0)), std::nullopt);
  ASSERT_EQ(pin(session(2, 1, Monday, 0)), std::nullopt);
  // Removing a pin that does not exist is accepted and changes nothing.
  school_.unpin_roster_slot(session(1, 1, Friday, 4));
  school_.unpin_roster_slot(session(1, 1, Monday, 0));
  EXPECT_EQ(school_.roster_pins(), std::vector<RosterPin>{session(2, 1, Monday, 0)});
  school_.clear_roster_pins();
  EXPECT_TRUE(school_.roster_pins().empty());
}

TEST_F(RosterPinsTest, PruneDropsInPinOrder) {
  // Stored pins that break every rule: too many, wrong pattern, double-booked, dangling.
  for (const DayOfWeek day : {Monday, Tuesday, Wednesday, Thursday}) {
    // Four pins against 3 a week: the earlier three are kept and Thursday's is dropped.
    put_pin(school_, session(1, 1, day, 1));
  }
  // Both Friday pins belong to a spread requirement, so the second breaks the pattern and the
  // first stays.
  put_pin(school_, session(2, 1, Friday, 0));
  put_pin(school_, session(2, 1, Friday, 1));
  put_pin(school_, elective(1, Monday, 1));  // class group 1 is busy there
  put_pin(school_, elective(1, Tuesday, 2));
  put_pin(school_, session(2, 1, Monday, 15));  // a break slot
  put_pin(school_, RosterPin::session(class_group_id(3), subject_id(1), slot_id(Monday, 0)));
  put_pin(school_, elective(7, Monday, 0));
  put_pin(school_, session(1, 2, Monday, 9));  // no such slot

  school_.prune_roster_pins();
  // Pins are judged in stored order against those already kept, so the earlier one wins a clash
  // and the survivors keep their order.
  EXPECT_EQ(school_.roster_pins(),
            (std::vector<RosterPin>{session(1, 1, Monday, 1), session(1, 1, Tuesday, 1),
                                    session(1, 1, Wednesday, 1), session(2, 1, Friday, 0),
                                    elective(1, Tuesday, 2)}));
}

TEST_F(RosterPinsTest, PruneFollowsBlockedSlotsAndRemovedSlots) {
  ASSERT_EQ(pin(session(1, 1, Monday, 0)), std::nullopt);
  ASSERT_EQ(pin(session(1, 1, Tuesday, 0)), std::nullopt);
  ASSERT_EQ(pin(elective(1, Wednesday, 0)), std::nullopt);
  // Class group 3 takes part in block 1, so this makes the block's Wednesday pin invalid.
  block_slot(school_, class_group_id(3), slot_id(Wednesday, 0));
  block_slot(school_, class_group_id(1), slot_id(Monday, 0));
  // Tuesday's pin is at position 0, not at the removed position 1, so it must survive the pruning.
  remove_time_slot(school_, slot_id(Tuesday, 1));
  school_.prune_roster_pins();
  EXPECT_EQ(school_.roster_pins(), std::vector<RosterPin>{session(1, 1, Tuesday, 0)});
}

TEST_F(RosterPinsTest, PinSlotsAndClassGroups) {
  ASSERT_EQ(pin(session(1, 1, Tuesday, 0)), std::nullopt);
  ASSERT_EQ(pin(session(1, 1, Monday, 0)), std::nullopt);
  ASSERT_EQ(pin(elective(1, Friday, 0)), std::nullopt);
  // Tuesday was pinned before Monday, but the slots come back in week order.
  EXPECT_EQ(school_.session_pin_slots(class_group_id(1), subject_id(1)),
            (std::vector<EntityId>{slot_id(Monday, 0), slot_id(Tuesday, 0)}));
  EXPECT_EQ(school_.elective_block_pin_slots(block_id(1)),
            std::vector<EntityId>{slot_id(Friday, 0)});
  // A block's pin concerns its participants, here class groups 1 and 3. An unknown block gives an
  // empty set, not an error.
  EXPECT_EQ(school_.pin_class_groups(elective(1, Friday, 0)),
            (std::set<EntityId>{class_group_id(1), class_group_id(3)}));
  EXPECT_TRUE(school_.pin_class_groups(elective(8, Friday, 0)).empty());
}

}  // namespace
}  // namespace tessaryn::domain
