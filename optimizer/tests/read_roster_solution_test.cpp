/*
 * Checks how solver values turn into a roster by filling TimetableVars and a CpSolverResponse by
 * hand, so no solver runs. Each placement or on-call variable carries a literal, which is the
 * index of its value among the response's solution entries; 1 means chosen. The cases cover
 * handing out pooled rooms, keeping a specific room to one session per slot, and a response with a
 * status but no values. The figures must come through in that last case too.
 */
#include "optimizer/src/run/read_roster_solution.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// The pool lessons all sit in this one slot, so they compete for the same rooms.
const InputSlot kSlot = class_slot(domain::DayOfWeek::Monday, 8);

struct Lesson {
  std::uint16_t group;
  std::int32_t seats;
  std::optional<std::uint16_t> preferred_room;
};

struct RoomCase {
  std::string name;
  std::vector<Lesson> lessons;
  std::vector<std::pair<std::uint16_t, std::int32_t>> rooms;
  // Class group number to room number; groups left out are not listed.
  std::map<std::uint16_t, std::uint16_t> expected;
};

// In the third case group 20 prefers room 10 with 40 seats, but group 21 needs 35 and room 11 has
// only 32. Group 20 therefore moves to room 11, where its 30 seats still fit, and group 21 takes
// room 10.
TEST(ReadRosterSolutionTest, PoolLessonsGetRoomsPreferredFirstThenLargestFirst) {
  const std::vector<RoomCase> cases = {
      {"largest request refuses a room too small",
       {{20, 30, {}}, {21, 20, {}}},
       {{10, 25}, {11, 22}},
       {{21, 10}}},
      {"preferred room kept when the others still fit",
       {{20, 30, 10}, {21, 35, {}}},
       {{10, 40}, {11, 36}},
       {{20, 10}, {21, 11}}},
      {"preferred room given up when another would not fit",
       {{20, 30, 10}, {21, 35, {}}},
       {{10, 40}, {11, 32}},
       {{20, 11}, {21, 10}}},
      {"equal seats: smaller class group id first",
       {{21, 20, {}}, {20, 20, {}}},
       {{10, 30}, {11, 25}},
       {{20, 10}, {21, 11}}},
      {"more lessons than rooms",
       {{20, 10, {}}, {21, 10, {}}, {22, 10, {}}},
       {{10, 30}, {11, 25}},
       {{20, 10}, {21, 11}}},
  };
  for (const RoomCase& room_case : cases) {
    SCOPED_TRACE(room_case.name);
    TimetableVars vars;
    cp_sat::CpSolverResponse response;
    response.set_status(cp_sat::FEASIBLE);
    for (const Lesson& lesson : room_case.lessons) {
      // Taken before the push, so the literal equals the index of the value added below. Adding
      // exactly one value per lesson keeps the two in step.
      const Literal literal = static_cast<Literal>(vars.lesson_placements.size());
      vars.lesson_placements.push_back(
          LessonPlacement{kSlot, RoomChoice::pool(lesson.seats), id(lesson.group), id(1),
                          id(lesson.group + 100), literal, std::nullopt});
      response.add_solution(1);
      if (lesson.preferred_room)
        vars.preferred_rooms.emplace(id(lesson.group), id(*lesson.preferred_room));
    }
    for (const auto& [room, capacity] : room_case.rooms)
      vars.rooms_by_capacity.emplace_back(id(room), capacity);
    // Larger rooms come first. Sorting here lets a case list its rooms in whatever order reads
    // best.
    std::ranges::sort(vars.rooms_by_capacity,
                      [](const auto& a, const auto& b) { return a.second > b.second; });

    const roster::RosterSolution roster = read_roster_solution(response, vars, 1.0, 2.0);
    std::map<std::uint16_t, std::uint16_t> listed;
    for (const roster::RosteredAssignment& a : roster.assignments) {
      // The last id byte gives back the small number passed to id(), which holds while the numbers
      // stay below 256.
      listed[a.class_group_id.bytes()[15]] = a.room_id.bytes()[15];
    }
    EXPECT_EQ(listed, room_case.expected);
  }
}

TEST(ReadRosterSolutionTest, SpecificRoomsListOneSessionPerSlotLessonsFirst) {
  TimetableVars vars;
  const InputSlot other = class_slot(domain::DayOfWeek::Monday, 9);
  // The first two lessons are both chosen for room 10 in the same slot, and only group 20 is
  // listed. The third is in the next slot, where room 10 is free again.
  vars.lesson_placements = {
      {kSlot, RoomChoice::room(id(10)), id(20), id(1), id(100), 0, std::nullopt},
      {kSlot, RoomChoice::room(id(10)), id(21), id(1), id(101), 1, id(102)},
      {other, RoomChoice::room(id(10)), id(21), id(1), id(101), 2, std::nullopt},
  };
  // The block is chosen at the first slot only, since value 3 is 1 and value 4 is 0. Its subject
  // in room 10 gives way to the lesson there, leaving the one in room 11.
  vars.elective_block_vars = {
      ElectiveBlockVars{{{kSlot, 3}, {other, 4}},
                        {{kSlot, RoomChoice::room(id(10)), id(5), id(103), 5, std::nullopt},
                         {kSlot, RoomChoice::room(id(11)), id(6), id(104), 6, std::nullopt}},
                        {id(22)},
                        id(30)}};
  // Values 7 and 9 are 1 and share a slot, so they merge into one session with two teachers; value
  // 8 is 0, so the other slot gets no session.
  vars.on_call_vars = {{kSlot, id(100), 7}, {other, id(101), 8}, {kSlot, id(102), 9}};
  cp_sat::CpSolverResponse response;
  response.set_status(cp_sat::OPTIMAL);
  response.set_objective_value(7);
  response.set_wall_time(0.25);
  for (std::int64_t value : {1, 1, 1, 1, 0, 1, 1, 1, 0, 1}) response.add_solution(value);

  const roster::RosterSolution roster = read_roster_solution(response, vars, 1.0, 2.0);
  EXPECT_EQ(roster.metadata.status, roster::RosterStatus::Optimal);
  EXPECT_EQ(roster.metadata.objective_value, 7);
  EXPECT_EQ(roster.metadata.elapsed_secs, 0.25);
  EXPECT_EQ(roster.metadata.worst_objective, 2.0);
  ASSERT_EQ(roster.assignments.size(), 2u);
  EXPECT_EQ(roster.assignments[0].class_group_id, id(20));
  EXPECT_EQ(roster.assignments[1].slot, rostering_slot(other));
  ASSERT_EQ(roster.elective_sessions.size(), 1u);
  ASSERT_EQ(roster.elective_sessions[0].subject_sessions.size(), 1u);
  EXPECT_EQ(roster.elective_sessions[0].subject_sessions[0].room_id, id(11));
  EXPECT_EQ(roster.elective_sessions[0].participating_class_group_ids, std::vector{id(22)});
  ASSERT_EQ(roster.on_call_sessions.size(), 1u);
  EXPECT_EQ(roster.on_call_sessions[0].teacher_ids, (std::vector{id(100), id(102)}));
}

TEST(ReadRosterSolutionTest, NoSolutionGivesEmptyListsWithTheFigures) {
  TimetableVars vars;
  vars.lesson_placements = {
      {kSlot, RoomChoice::room(id(10)), id(20), id(1), id(100), 0, std::nullopt}};
  // The placement names literal 0 while the response holds no values, so the status has to be
  // checked before a literal is looked up.
  for (const auto& [status, expected] :
       {std::pair{cp_sat::INFEASIBLE, roster::RosterStatus::Infeasible},
        std::pair{cp_sat::MODEL_INVALID, roster::RosterStatus::Unknown},
        std::pair{cp_sat::UNKNOWN, roster::RosterStatus::Unknown}}) {
    cp_sat::CpSolverResponse response;
    response.set_status(status);
    response.set_best_objective_bound(3);
    response.set_wall_time(1.5);
    const roster::RosterSolution roster = read_roster_solution(response, vars, 0, 0);
    EXPECT_EQ(roster.metadata.status, expected);
    EXPECT_EQ(roster.metadata.best_objective_bound, 3);
    EXPECT_EQ(roster.metadata.elapsed_secs, 1.5);
    EXPECT_TRUE(roster.assignments.empty());
    EXPECT_FALSE(roster.version.has_value());
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
