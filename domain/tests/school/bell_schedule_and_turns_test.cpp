/*
 * Tests the parts of School that handle time slots, turns and class group slot blocks, and the
 * parser for typed times. A change returns a result whose error kind names the first check that
 * failed, and arguments that break two rules at once fix the order of those checks. Where a change
 * is refused, comparing whole schools shows that nothing was applied in part. The parts are
 * linked: removing a slot drops its pins, avoidances and blocks, taking away a turn resets the
 * slot's on-call count, and blocking a slot drops the class group's pin there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "domain/src/school/day_slots.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/parse_hh_mm.hpp"
#include "domain/tests/school/result_kind.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// The optional from from_hms is dereferenced unchecked, so the arguments must form a valid time.
// Seconds and nanoseconds are there for the times that a slot has to refuse.
TimeOfDay at(std::uint32_t hour, std::uint32_t minute, std::uint32_t second = 0,
             std::uint32_t nanosecond = 0) {
  return *TimeOfDay::from_hms(hour, minute, second, nanosecond);
}

// These ids are for slots that a test adds itself; slot_id names the ones that school_with_week
// creates.
EntityId new_slot(std::uint16_t n) { return test_id(0x41, n); }
EntityId turn(std::uint16_t n) { return test_id(0x71, n); }

TEST(AddSlot, ChecksInOrder) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  // The slot in place is a break from 8:05 to 9:00 on Monday. A break takes up its time for the
  // overlap check just as a class does.
  ASSERT_TRUE(school.add_time_slot_to_schedule(new_slot(1), Monday, at(8, 5), at(9, 0), 0,
                                               SlotKind::Break));
  struct Case {
    const char* what;
    DayOfWeek day;
    TimeOfDay start;
    TimeOfDay end;
    std::int32_t on_call;
    // std::nullopt means that the slot is accepted.
    std::optional<Kind> expected;
  };
  // The first row has both an empty range and a count of -1, and the range is reported. Slot times
  // must be whole minutes, so 30 seconds or 5 nanoseconds are refused as a bad range. The end is
  // exclusive: a slot starting at 9:00 fits behind one ending at 9:00. Only slots of the same day
  // can overlap.
  for (const Case& c : {
           Case{"empty range before the count", Monday, at(10, 0), at(10, 0), -1,
                Kind::InvalidTimeSlotRange},
           Case{"reversed range", Monday, at(11, 0), at(10, 0), 0, Kind::InvalidTimeSlotRange},
           Case{"start with seconds", Monday, at(10, 0, 30), at(11, 0), 0,
                Kind::InvalidTimeSlotRange},
           Case{"end with a fraction", Monday, at(10, 0), at(11, 0, 0, 5), 0,
                Kind::InvalidTimeSlotRange},
           Case{"negative count", Monday, at(10, 0), at(11, 0), -1, Kind::InvalidOnCallCount},
           Case{"overlaps a break", Monday, at(8, 30), at(9, 10), 0, Kind::OverlappingTimeSlot},
           Case{"touches it", Monday, at(9, 0), at(9, 55), 0, std::nullopt},
           Case{"same times on another day", Tuesday, at(8, 30), at(9, 10), 0, std::nullopt},
       }) {
    // Each case works on its own copy, so an accepted slot does not get in the way of the next
    // case, which uses the same id.
    SchoolUnderTest changed = school;
    EXPECT_EQ(error_kind(changed.add_time_slot_to_schedule(new_slot(2), c.day, c.start, c.end,
                                                           c.on_call, SlotKind::Class)),
              c.expected)
        << c.what;
    if (c.expected) {
      EXPECT_EQ(changed, school) << c.what;
    }
  }
}

TEST(AddSlot, SameIdMovesTheSlotAndDropsItsTurn) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  ASSERT_TRUE(school.add_turn(turn(1), "Morning"));
  ASSERT_TRUE(school.add_time_slot_to_schedule(new_slot(1), Monday, at(8, 0), at(9, 0), 2,
                                               SlotKind::Class));
  ASSERT_TRUE(school.set_time_slot_turn(new_slot(1), turn(1)));
  // Its own interval counts on its own day.
  EXPECT_EQ(error_kind(school.add_time_slot_to_schedule(new_slot(1), Monday, at(8, 30), at(9, 30),
                                                        0, SlotKind::Class)),
            Kind::OverlappingTimeSlot);
  ASSERT_TRUE(school.add_time_slot_to_schedule(new_slot(1), Tuesday, at(8, 30), at(9, 30), 0,
                                               SlotKind::Class));
  // Adding under an existing id replaces the whole slot: the turn set before is gone, and the
  // schedule still holds one entry.
  const TimeSlot& slot = *school.find_time_slot(new_slot(1));
  EXPECT_EQ(slot.day_of_week, Tuesday);
  EXPECT_EQ(slot.turn_id, std::nullopt);
  EXPECT_EQ(school.schedule().slots_by_id.size(), 1u);
}

TEST(AddSlotsToDays, SkipsFullDaysAndConsumesIdsOnlyForAddedOnes) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  // This slot overlaps 8:00 to 9:00, so Wednesday is skipped below.
  ASSERT_TRUE(school.add_time_slot_to_schedule(new_slot(9), Wednesday, at(8, 30), at(9, 30), 0,
                                               SlotKind::Class));
  // Four ids serve six listed days. Monday, Tuesday, Thursday and Friday take ids 1 to 4, while
  // the full Wednesday and the repeated Monday take none. If a skipped day used up an id, Friday
  // would be left without one.
  ASSERT_TRUE(school.add_time_slot_to_days(
      {Monday, Tuesday, Wednesday, Thursday, Friday, Monday}, at(8, 0), at(9, 0), 1,
      SlotKind::Class, ids_from_list({new_slot(1), new_slot(2), new_slot(3), new_slot(4)})));
  EXPECT_EQ(school.find_time_slot(new_slot(3))->day_of_week, Thursday);
  EXPECT_EQ(school.find_time_slot(new_slot(4))->day_of_week, Friday);
  EXPECT_EQ(school.schedule().slots_by_id.size(), 5u);
}

TEST(AddSlotsToDays, RunningOutOfIdsAddsNothing) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  // The later comparisons with this copy also cover the days for which an id was still available:
  // they must not be added either.
  const SchoolUnderTest before = school;
  // Three ids for four days: the fourth day would get the nil id.
  EXPECT_EQ(error_kind(school.add_time_slot_to_days(
                {Monday, Tuesday, Wednesday, Thursday}, at(8, 0), at(9, 0), 0, SlotKind::Class,
                ids_from_list({new_slot(1), new_slot(2), new_slot(3)}))),
            Kind::TimeSlotNotFound);
  EXPECT_EQ(school, before);
  // A nil id in the list counts as running out.
  EXPECT_EQ(error_kind(school.add_time_slot_to_days({Monday}, at(8, 0), at(9, 0), 0,
                                                    SlotKind::Class, ids_from_list({EntityId()}))),
            Kind::TimeSlotNotFound);
  EXPECT_EQ(school, before);
  // The value checks come first, whatever the supplier holds.
  EXPECT_EQ(error_kind(school.add_time_slot_to_days({Monday}, at(9, 0), at(8, 0), 0,
                                                    SlotKind::Class, ids_from_list({}))),
            Kind::InvalidTimeSlotRange);
}

class CopyDayTest : public testing::Test {
 protected:
  // Monday is the source and carries the turn and the on-call count; Tuesday is the target and
  // carries the avoidance and the block. The turn must exist before the slot can be given it.
  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow.
  CopyDayTest() : school_(school_with_week(2, 2)) {
    put_class_group(school_, class_group_id(1));
    put_teacher(school_, teacher_id(1));
    EXPECT_TRUE(school_.add_turn(turn(1), "Morning"));
    EXPECT_TRUE(school_.set_time_slot_turn(slot_id(Monday, 0), turn(1)));
    EXPECT_TRUE(school_.set_time_slot_on_call_teachers_required(slot_id(Monday, 0), 2));
    EXPECT_TRUE(school_.set_teacher_slot_avoidance(teacher_id(1), slot_id(Tuesday, 0),
                                                   TeacherSlotAvoidanceLevel::Soft));
    EXPECT_TRUE(school_.block_class_group_slot(class_group_id(1), slot_id(Tuesday, 1)));
  }
  SchoolUnderTest school_;
};

TEST_F(CopyDayTest, ReplacesTargetDaysWithCopiesWithoutTurns) {
  // Monday is listed as a target too, but the source day is left alone, so two ids are enough for
  // the two slots of Tuesday.
  ASSERT_TRUE(school_.copy_day_time_slots(Monday, {Monday, Tuesday},
                                          ids_from_list({new_slot(1), new_slot(2)})));
  EXPECT_EQ(day_slot_ids(Tuesday, school_.schedule().time_slots()),
            (std::vector{new_slot(1), new_slot(2)}));
  // The specs are equal although Monday's first slot has a turn and its copy has none, so they do
  // not include the turn.
  EXPECT_EQ(day_slot_specs(Tuesday, school_.schedule().time_slots()),
            day_slot_specs(Monday, school_.schedule().time_slots()));
  EXPECT_EQ(school_.find_time_slot(new_slot(1))->turn_id, std::nullopt);
  // The on-call count is copied even though the turn is not.
  EXPECT_EQ(school_.find_time_slot(new_slot(1))->on_call_teachers_required, 2);
  EXPECT_EQ(school_.find_time_slot(slot_id(Monday, 0))->turn_id, turn(1));
  // The avoidance and the block belonged to the old Tuesday slots and go with them; they are not
  // carried over to the copies.
  EXPECT_TRUE(school_.teacher_slot_avoidances().empty());
  EXPECT_TRUE(school_.class_group_slot_blocks().empty());
}

TEST_F(CopyDayTest, RunningOutOfIdsChangesNothing) {
  const SchoolUnderTest before = school_;
  // Two slots for each of two days need four ids, and three are supplied. Tuesday alone could be
  // filled, but its old slots must stay as well.
  EXPECT_EQ(
      error_kind(school_.copy_day_time_slots(
          Monday, {Tuesday, Wednesday}, ids_from_list({new_slot(1), new_slot(2), new_slot(3)}))),
      Kind::TimeSlotNotFound);
  EXPECT_EQ(school_, before);
}

TEST_F(CopyDayTest, EmptySourceEmptiesTheTargets) {
  // Sunday has no slots, so no id is needed. The target still loses its own slots, and days
  // outside the list are untouched.
  ASSERT_TRUE(school_.copy_day_time_slots(Sunday, {Tuesday}, ids_from_list({})));
  EXPECT_TRUE(day_slot_ids(Tuesday, school_.schedule().time_slots()).empty());
  EXPECT_EQ(day_slot_ids(Monday, school_.schedule().time_slots()).size(), 2u);
}

TEST(RemoveTimeSlot, DropsAvoidancesBlocksAndPins) {
  SchoolUnderTest school = school_with_week(1, 2);
  put_subject(school, subject_id(1));
  put_teacher(school, teacher_id(1));
  put_class_group(school, class_group_id(1));
  put_requirement(school, class_group_id(1), subject_id(1), 1);
  ASSERT_TRUE(school.pin_roster_slot(
      RosterPin::session(class_group_id(1), subject_id(1), slot_id(Monday, 0))));
  ASSERT_TRUE(school.set_teacher_slot_avoidance(teacher_id(1), slot_id(Monday, 0),
                                                TeacherSlotAvoidanceLevel::Blocked));
  // The block goes on the other slot, because blocking the pinned slot would already drop the pin
  // and leave nothing for the removal to do.
  ASSERT_TRUE(school.block_class_group_slot(class_group_id(1), slot_id(Monday, 1)));
  ASSERT_TRUE(school.remove_time_slot(slot_id(Monday, 0)));
  ASSERT_TRUE(school.remove_time_slot(slot_id(Monday, 1)));
  EXPECT_TRUE(school.roster_pins().empty());
  EXPECT_TRUE(school.teacher_slot_avoidances().empty());
  EXPECT_TRUE(school.class_group_slot_blocks().empty());
  EXPECT_EQ(error_kind(school.remove_time_slot(slot_id(Monday, 0))), Kind::TimeSlotNotFound);
}

TEST(SlotTurns, ClearingTheTurnResetsTheOnCallCount) {
  SchoolUnderTest school = school_with_week(1, 3);
  ASSERT_TRUE(school.add_turn(turn(1), "Morning"));
  ASSERT_TRUE(school.add_turn(turn(2), "Evening"));
  // The count can be set while the slot has no turn yet.
  ASSERT_TRUE(school.set_time_slot_on_call_teachers_required(slot_id(Monday, 0), 2));
  ASSERT_TRUE(school.set_time_slot_turn(slot_id(Monday, 0), turn(1)));
  // Moving from one turn to another keeps the count of 2; only taking the turn away resets it to
  // 0.
  ASSERT_TRUE(school.set_time_slot_turn(slot_id(Monday, 0), turn(2)));
  EXPECT_EQ(school.find_time_slot(slot_id(Monday, 0))->on_call_teachers_required, 2);
  ASSERT_TRUE(school.set_time_slot_turn(slot_id(Monday, 0), std::nullopt));
  EXPECT_EQ(school.find_time_slot(slot_id(Monday, 0))->on_call_teachers_required, 0);

  const SchoolUnderTest before = school;
  // The Monday slot exists, but one missing slot refuses the whole list, so it gets no turn
  // either.
  EXPECT_EQ(
      error_kind(school.set_time_slots_turn({slot_id(Monday, 1), slot_id(Friday, 0)}, turn(1))),
      Kind::TimeSlotNotFound);
  // Both the slot and the turn are missing here, and the turn is reported because it is checked
  // first.
  EXPECT_EQ(error_kind(school.set_time_slots_turn({slot_id(Friday, 0)}, turn(9))),
            Kind::TurnNotFound);
  // The count is checked before the slot is looked up: -1 on a missing slot is a bad count, and 1
  // on it is a missing slot.
  EXPECT_EQ(error_kind(school.set_time_slot_on_call_teachers_required(slot_id(Friday, 0), -1)),
            Kind::InvalidOnCallCount);
  EXPECT_EQ(error_kind(school.set_time_slot_on_call_teachers_required(slot_id(Friday, 0), 1)),
            Kind::TimeSlotNotFound);
  EXPECT_EQ(school, before);
  // An empty list is accepted and leaves nothing to change.
  ASSERT_TRUE(school.set_time_slots_turn({}, turn(1)));
}

TEST(Turns, NamesPositionsAndRemoval) {
  SchoolUnderTest school = school_with_week(1, 1);
  put_teacher(school, teacher_id(1));
  put_teacher(school, teacher_id(2));
  ASSERT_TRUE(school.add_turn(turn(1), "  Morning "));
  EXPECT_EQ(school.find_turn(turn(1))->name, "Morning");
  EXPECT_EQ(school.find_turn(turn(1))->position, 0);
  // Names are compared without regard to case. Blanks are trimmed before the check, so a name made
  // only of them counts as empty.
  EXPECT_EQ(error_kind(school.add_turn(turn(2), "morning")), Kind::DuplicatedTurnName);
  EXPECT_EQ(error_kind(school.add_turn(turn(2), " \t")), Kind::InvalidTurnName);
  ASSERT_TRUE(school.add_turn(turn(2), "Midday"));
  ASSERT_TRUE(school.add_turn(turn(3), "Evening"));

  // Turn 9 does not exist in any of these calls. It is reported only for the name that is free and
  // valid, so the name checks come before the lookup.
  EXPECT_EQ(error_kind(school.rename_turn(turn(9), "Free")), Kind::TurnNotFound);
  EXPECT_EQ(error_kind(school.rename_turn(turn(9), "midday")), Kind::DuplicatedTurnName);
  EXPECT_EQ(error_kind(school.rename_turn(turn(9), "")), Kind::InvalidTurnName);
  // A turn's own name does not count as taken, which allows a change of case alone.
  ASSERT_TRUE(school.rename_turn(turn(2), "MIDDAY"));

  ASSERT_TRUE(school.set_time_slot_turn(slot_id(Monday, 0), turn(2)));
  ASSERT_TRUE(school.set_time_slot_on_call_teachers_required(slot_id(Monday, 0), 1));
  ASSERT_TRUE(school.set_teacher_turn_on_call(teacher_id(1), turn(2), 3));
  ASSERT_TRUE(school.set_teacher_turn_on_call(teacher_id(2), turn(2), 1));
  // Teacher 2 now has 1 on call in turn 2 and 2 in turn 1. Removing turn 2 takes only its own key,
  // so the sum falls from 3 to 2.
  ASSERT_TRUE(school.set_teacher_turn_on_call(teacher_id(2), turn(1), 2));
  ASSERT_TRUE(school.remove_turn(turn(2)));
  EXPECT_EQ(school.find_time_slot(slot_id(Monday, 0))->turn_id, std::nullopt);
  EXPECT_EQ(school.find_time_slot(slot_id(Monday, 0))->on_call_teachers_required, 0);
  EXPECT_EQ(school.find_teacher(teacher_id(1))->weekly_on_call(), 0);
  EXPECT_EQ(school.find_teacher(teacher_id(2))->weekly_on_call(), 2);
  // Removal does not renumber: Evening keeps position 2 and position 1 stays empty.
  EXPECT_EQ(school.find_turn(turn(3))->position, 2);
  // A new turn goes behind the highest position, 2 + 1 = 3. Using the number of turns, now 2,
  // would give it Evening's position.
  ASSERT_TRUE(school.add_turn(turn(4), "Night"));
  EXPECT_EQ(school.find_turn(turn(4))->position, 3);
  EXPECT_EQ(error_kind(school.remove_turn(turn(2))), Kind::TurnNotFound);
}

TEST(Turns, Reorder) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  for (const std::uint16_t n : {1, 2, 3}) {
    ASSERT_TRUE(school.add_turn(turn(n), "Turn " + std::to_string(n)));
  }
  const SchoolUnderTest before = school;
  // The list must be as long as the turn list and name existing turns. A short list, a long one
  // and an unknown id all give TurnNotFound and move nothing.
  EXPECT_EQ(error_kind(school.reorder_turns({turn(3), turn(1)})), Kind::TurnNotFound);
  EXPECT_EQ(error_kind(school.reorder_turns({turn(3), turn(1), turn(2), turn(2)})),
            Kind::TurnNotFound);
  EXPECT_EQ(error_kind(school.reorder_turns({turn(3), turn(1), turn(9)})), Kind::TurnNotFound);
  EXPECT_EQ(school, before);
  ASSERT_TRUE(school.reorder_turns({turn(3), turn(1), turn(2)}));
  EXPECT_EQ(school.turns().front()->id, turn(3));
  // A repeated id ends with its last index; the turn left out keeps its position.
  ASSERT_TRUE(school.reorder_turns({turn(1), turn(1), turn(3)}));
  EXPECT_EQ(school.find_turn(turn(1))->position, 1);
  EXPECT_EQ(school.find_turn(turn(2))->position, 2);
  EXPECT_EQ(school.find_turn(turn(3))->position, 2);
}

TEST(SlotBlocks, ChecksAndPins) {
  SchoolUnderTest school = school_with_week(1, 2);
  put_subject(school, subject_id(1));
  put_class_group(school, class_group_id(1));
  put_requirement(school, class_group_id(1), subject_id(1), 1);
  ASSERT_TRUE(school.pin_roster_slot(
      RosterPin::session(class_group_id(1), subject_id(1), slot_id(Monday, 0))));
  const SchoolUnderTest before = school;
  // Both ids are unknown, and the class group is reported because it is looked up first.
  EXPECT_EQ(error_kind(school.block_class_group_slot(class_group_id(9), slot_id(Friday, 0))),
            Kind::ClassGroupNotFound);
  EXPECT_EQ(error_kind(school.unblock_class_group_slot(class_group_id(1), slot_id(Friday, 0))),
            Kind::TimeSlotNotFound);
  // One missing slot refuses the whole list, so Monday 1 is not blocked either.
  EXPECT_EQ(error_kind(school.set_class_group_slot_blocks(
                class_group_id(1), {slot_id(Monday, 1), slot_id(Friday, 0)}, true)),
            Kind::TimeSlotNotFound);
  EXPECT_EQ(school, before);
  // Unblocking a slot that is not blocked succeeds without any effect.
  ASSERT_TRUE(school.unblock_class_group_slot(class_group_id(1), slot_id(Monday, 1)));
  EXPECT_EQ(school, before);

  // The last argument chooses between blocking and unblocking. Blocking Monday 0 drops the session
  // pinned there, since a class group cannot be pinned to a slot blocked for it.
  ASSERT_TRUE(school.set_class_group_slot_blocks(class_group_id(1),
                                                 {slot_id(Monday, 0), slot_id(Monday, 1)}, true));
  EXPECT_EQ(school.class_group_slot_blocks().size(), 2u);
  EXPECT_TRUE(school.roster_pins().empty());
  // Only the listed slot is released; the block on Monday 1 stays. The dropped pin is not part of
  // this check.
  ASSERT_TRUE(school.set_class_group_slot_blocks(class_group_id(1), {slot_id(Monday, 0)}, false));
  EXPECT_EQ(school.class_group_slot_blocks(),
            (std::vector<ClassGroupSlotBlock>{{class_group_id(1), slot_id(Monday, 1)}}));
}

TEST(ParseHhMm, AcceptsTypedTimes) {
  struct Case {
    const char* text;
    std::optional<TimeOfDay> expected;
  };
  // Each of the first two parts may have a leading plus and extra zeros but needs at least one
  // digit, so "+:30" fails. A minus, a blank or a letter is refused there, while everything from a
  // second colon on is ignored, even "99:junk". Hours end at 23 and minutes at 59, and 256 must
  // fail instead of wrapping round to 0 as an 8-bit number would.
  for (const Case& c : {
           Case{"08:30", at(8, 30)},
           Case{"8:5", at(8, 5)},
           Case{"+8:+05", at(8, 5)},
           Case{"0023:59", at(23, 59)},
           Case{"10:15:99:junk", at(10, 15)},
           Case{"24:00", std::nullopt},
           Case{"23:60", std::nullopt},
           Case{"256:00", std::nullopt},
           Case{"0830", std::nullopt},
           Case{":30", std::nullopt},
           Case{"08:", std::nullopt},
           Case{"+:30", std::nullopt},
           Case{"-1:30", std::nullopt},
           Case{" 8:30", std::nullopt},
           Case{"08:3a", std::nullopt},
       }) {
    EXPECT_EQ(parse_hh_mm(c.text), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace tessaryn::domain
