/*
 * Builds a small school and a starting roster that fit each other, for tests that apply edits.
 * `edit_school` fills the school's maps through the test access class, and `edit_roster` refers to
 * the same teachers, rooms, groups and activities by the numbered ids of the fixtures. The roster
 * does not read the school: its three slots repeat the day, hour, on-call count and turn by hand,
 * so a change to the schedule has to be made in both functions. Each call returns a fresh object.
 */
#pragma once

#include <map>
#include <set>

#include "domain/src/school/school.hpp"
#include "domain/tests/support/school_test_access.hpp"
#include "roster/src/results/roster_solution.hpp"
#include "roster/tests/support/roster_fixtures.hpp"

namespace tessaryn::roster::testing {

using domain::DayOfWeek;

// The bell schedule: Monday 08:00 (turn 1, two on-call teachers), Monday 09:00, Tuesday
// 08:00; every slot 50 minutes.
inline domain::School edit_school() {
  using Access = domain::SchoolTestAccess;
  domain::School school(test_id(0x01, 1), "School");
  // Stores the slot under the same id it carries, so key and value cannot disagree. Hour 8 gives a
  // slot from 08:00 to 08:50.
  const auto put_slot = [&](std::uint16_t n, DayOfWeek day, std::uint32_t hour,
                            std::int32_t on_call, std::optional<domain::EntityId> turn_id) {
    Access::schedule(school).slots_by_id[time_slot(n)] = domain::TimeSlot{
        time_slot(n), day, at(hour), at(hour, 50), on_call, domain::SlotKind::Class, turn_id};
  };
  put_slot(1, DayOfWeek::Monday, 8, 2, turn(1));
  put_slot(2, DayOfWeek::Monday, 9, 0, std::nullopt);
  put_slot(3, DayOfWeek::Tuesday, 8, 1, std::nullopt);

  // Room 1 serves any subject; room 2 is small and reserved for subject 9.
  Access::rooms(school)[room(1)] = domain::Room{room(1), "Room 1", 30, {}};
  Access::rooms(school)[room(2)] = domain::Room{room(2), "Lab", 20, {subject(9)}};
  Access::rooms(school)[room(3)] = domain::Room{room(3), "Room 3", 25, {}};
  // 60 is above 25 + 30, the figures of the two class groups that elective block 1 brings together
  // in this room.
  Access::rooms(school)[room(4)] = domain::Room{room(4), "Hall", 60, {}};

  Access::class_groups(school)[class_group(1)] =
      domain::ClassGroup{class_group(1), "1A", 25, std::nullopt, {}};
  Access::class_groups(school)[class_group(2)] =
      domain::ClassGroup{class_group(2), "1B", 30, std::nullopt, {}};

  // Teacher 1 owes three on-call duties in turn 1 and one more in turn 2.
  for (std::uint16_t n = 1; n <= 5; ++n) {
    Access::teachers(school)[teacher(n)] = domain::Teacher{teacher(n), "ID", "Teacher", {}, {}};
  }
  // Has to follow the loop, which assigns whole teachers and would wipe these duties.
  Access::teachers(school)[teacher(1)].on_call_by_turn = {{turn(1), 3}, {turn(2), 1}};

  Access::activities(school)[activity(1)] =
      domain::ComplementaryActivity{activity(1),
                                    "Library",
                                    "LIB",
                                    {},
                                    2,
                                    domain::ComplementaryParticipants::all(),
                                    domain::ComplementaryScheduling::Independent,
                                    false};
  // Has no session in `edit_roster`, while activity 1 already has one there.
  Access::activities(school)[activity(2)] =
      domain::ComplementaryActivity{activity(2),
                                    "Tutoring",
                                    "TUT",
                                    {},
                                    5,
                                    domain::ComplementaryParticipants::all(),
                                    domain::ComplementaryScheduling::Independent,
                                    false};

  // Time slot 2 is Monday 09:00, where the starting roster uses neither teacher 4 nor teacher 5,
  // so both levels matter only once an edit puts one of them there.
  Access::avoidances(school)[{teacher(4), time_slot(2)}] =
      domain::TeacherSlotAvoidanceLevel::Blocked;
  Access::avoidances(school)[{teacher(5), time_slot(2)}] =
      domain::TeacherSlotAvoidanceLevel::Strong;
  return school;
}

// The four numbers share one type, so swapped arguments still compile; the order is group,
// subject, teacher, room.
inline RosteredAssignment lesson(std::uint16_t group, std::uint16_t subject_number,
                                 std::uint16_t teacher_number, std::uint16_t room_number,
                                 RosteringSlot at_slot) {
  return RosteredAssignment{.class_group_id = class_group(group),
                            .subject_id = subject(subject_number),
                            .teacher_id = teacher(teacher_number),
                            .co_teacher_id = std::nullopt,
                            .room_id = room(room_number),
                            .slot = at_slot};
}

// The roster the edits start from, its slots those of `edit_school`:
// Monday 08:00: 1A subject 1 with teacher 1 in room 1; 1B subject 2 with teacher 2 in room 3;
//   elective block 1, subject 3 with teacher 3 (co-teacher 5) in room 4; on call: teacher 4.
// Monday 09:00: 1A subject 1 with teacher 1 in room 1.
// Tuesday 08:00: activity 1 with teacher 3.
inline RosterSolution edit_roster() {
  const RosteringSlot monday_8 = slot(DayOfWeek::Monday, 8, 2, turn(1));
  const RosteringSlot monday_9 = slot(DayOfWeek::Monday, 9);
  const RosteringSlot tuesday_8 = slot(DayOfWeek::Tuesday, 8, 1);
  RosterSolution roster;
  roster.metadata = RosterSolutionMetadata{RosterStatus::Feasible, 10.0, 8.0, 3.0, 0.0, 20.0};
  roster.version = 4;
  // The first and third lessons differ only in their slot, so group, subject, teacher and room are
  // not enough to pick one out.
  roster.assignments = {lesson(1, 1, 1, 1, monday_8), lesson(2, 2, 2, 3, monday_8),
                        lesson(1, 1, 1, 1, monday_9)};
  roster.elective_sessions = {
      RosteredElectiveSession{.block_id = block(1),
                              .slot = monday_8,
                              .participating_class_group_ids = {class_group(1), class_group(2)},
                              .subject_sessions = {RosteredElectiveSubjectSession{
                                  subject(3), teacher(3), teacher(5), room(4)}}}};
  // The slot asks for two on-call teachers and has one, which leaves a place open.
  roster.on_call_sessions = {RosteredOnCallSession{monday_8, {teacher(4)}}};
  roster.complementary_sessions = {
      RosteredComplementarySession{activity(1), tuesday_8, {teacher(3)}}};
  return roster;
}

}  // namespace tessaryn::roster::testing
