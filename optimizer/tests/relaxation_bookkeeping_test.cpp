/*
 * Checks how the amounts a solver gave to relaxations become a list of suggested repairs and a
 * progress snapshot. Each relaxation holds the index of its value in the response, and that value
 * says how far its rule was loosened. Both results are read from the same relaxations and values,
 * so the first test compares them on one mixed set, and the second covers zero and excessive
 * shortfalls.
 */
#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"

#include <gtest/gtest.h>

#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;
using domain::DayOfWeek;

// Subject 9, block 31 and teacher 999 are absent on purpose: relaxations that name them must show
// a question mark instead of a name.
OptimizerInput named_input() {
  OptimizerInput input;
  input.teachers = {teacher(100, "Ana")};
  input.rooms = {general_room(10, 30), InputRoom{"Lab", {}, id(11), 20}};
  input.subjects = {subject(1)};
  input.class_groups = {class_group(20, 20, {})};
  input.elective_blocks = {
      InputElectiveBlock{"Languages", {}, domain::BlockPattern::spread(), {}, id(30), 1}};
  return input;
}

// The position in the list is the literal, so values must follow the numbering used in the
// relaxations.
cp_sat::CpSolverResponse with_values(std::vector<std::int64_t> values) {
  cp_sat::CpSolverResponse response;
  response.set_status(cp_sat::FEASIBLE);
  for (std::int64_t value : values) response.add_solution(value);
  return response;
}

TEST(RelaxationBookkeepingTest, RepairsPerInstanceThenActivitiesThenRoomsInIdOrder) {
  const OptimizerInput input = named_input();
  // A start of 9:05 shows that both hour and minute are padded to two digits in the repair text.
  const InputSlot nine_oh_five{at(9, 5),     at(9, 50),         0, domain::SlotKind::Class,
                               std::nullopt, DayOfWeek::Tuesday};
  // Rooms and activities are listed out of id order and repeated, so that grouping and sorting
  // both show in the result.
  const std::vector<Relaxation> relaxations = {
      RoomDoubleBookingRelaxation{id(11), 0, nine_oh_five},
      BlockedSlotRelaxation{id(100), 1, nine_oh_five},
      ActivityRelaxation{2, id(41), "Library"},
      LessonShortfallRelaxation{LessonKind::Requirement, id(20), id(9), 3},
      RoomDoubleBookingRelaxation{id(10), 4, nine_oh_five},
      ActivityRelaxation{5, id(40), "Duty"},
      RoomDoubleBookingRelaxation{id(11), 6, class_slot(DayOfWeek::Monday, 8)},
      LessonShortfallRelaxation{LessonKind::ElectiveBlock, id(31), {}, 7},
      WeeklyCapRelaxation{8, id(999)},
      PinRelaxation{9, {InputPin::ElectiveBlockSlot{nine_oh_five, id(30)}}},
      ActivityRelaxation{10, id(41), "Library"},
      OnCallRelaxation{11, nine_oh_five},
  };
  const auto response = with_values({1, 1, 2, 2, 0, 1, 2, 1, 3, 1, 2, 0});
  const std::vector<roster::RosterRepair> repairs =
      repairs_from_relaxations(input, relaxations, response);

  // Activities and rooms are summed per id: Library gets 2 + 2 = 4 and Lab gets 1 + 2 = 3. Room 10
  // and the on-call slot have value 0 and yield no repair.
  const std::vector<roster::RosterRepair> expected = {
      roster::UnblockTeacherSlot{"Ana", 1, "09:05", id(100)},
      roster::DropSessions{"Group 20/?", 2, id(20), id(9), std::nullopt},
      roster::DropSessions{"elective ?", 1, std::nullopt, std::nullopt, id(31)},
      roster::RaiseWeeklyCap{"?", 3},
      roster::UnpinSlot{"elective Languages", 1, "09:05", std::nullopt, std::nullopt, id(30)},
      roster::CompleteActivity{"Duty", 1, id(40)},
      roster::CompleteActivity{"Library", 4, id(41)},
      roster::AddRoomCapacity{"Lab", 3, id(11)},
  };
  EXPECT_EQ(repairs, expected);

  // Each inner list is one avoidance, kept when none of its literals is set. Literal 0 is 1 and
  // breaks the first; literal 4 is 0, so the second holds, as does the empty third.
  const ElasticSnapshot snapshot =
      elastic_snapshot(relaxations, {{0, 4}, {4}, {}}, 5, solution_values(response), 2.5);
  EXPECT_EQ(snapshot.elapsed_secs, 2.5);
  EXPECT_EQ(snapshot.sessions_total, 5u);
  // Five sessions less the shortfalls of 2 and 1 leave 2.
  EXPECT_EQ(snapshot.sessions_placed, 2u);
  EXPECT_EQ(snapshot.teacher_blocks_kept, 0u);
  EXPECT_EQ(snapshot.teacher_blocks_total, 1u);
  EXPECT_EQ(snapshot.avoidances_kept, 2u);
  EXPECT_EQ(snapshot.avoidances_total, 3u);
  EXPECT_EQ(snapshot.activity_hours_met, 0u);
  EXPECT_EQ(snapshot.activity_hours_total, 3u);
  EXPECT_EQ(snapshot.room_slots_ok, 1u);
  EXPECT_EQ(snapshot.room_slots_total, 3u);
  EXPECT_EQ(snapshot.on_call_covered, 1u);
  EXPECT_EQ(snapshot.pins_kept, 0u);
  EXPECT_EQ(snapshot.pins_total, 1u);
}

TEST(RelaxationBookkeepingTest, SnapshotOfAKeptWeekAndOfTooManyMissingSessions) {
  const std::vector<Relaxation> relaxations = {
      LessonShortfallRelaxation{LessonKind::Requirement, id(20), id(1), 0},
      LessonShortfallRelaxation{LessonKind::Requirement, id(20), id(2), 1}};
  const ElasticSnapshot kept =
      elastic_snapshot(relaxations, {}, 4, std::vector<std::int64_t>{0, 0}, 0);
  EXPECT_EQ(kept.sessions_placed, 4u);
  // Shortfalls of 3 + 3 exceed the 4 sessions, so the count stops at zero instead of going below
  // it.
  const ElasticSnapshot over =
      elastic_snapshot(relaxations, {}, 4, std::vector<std::int64_t>{3, 3}, 0);
  EXPECT_EQ(over.sessions_placed, 0u);
  EXPECT_TRUE(repairs_from_relaxations(named_input(), relaxations, with_values({0, 0})).empty());
}

}  // namespace
}  // namespace tessaryn::optimizer
