/*
 * Checks which warnings an edit would cause before it is applied. Each case starts from a fresh
 * edit_roster(), lets change_roster prepare it, and passes roster and event to
 * roster_edit_warnings. The roster handed in does not yet contain the edit, so the counts in the
 * warnings add the new duty or leave out the one taken off. Whole lists of ValidationIssue are
 * compared, so order, entity and parameters all matter. An unknown room or activity gives an empty
 * list instead of a failure.
 */
#include "roster/src/warnings/roster_edit_warnings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "roster/tests/support/edit_school.hpp"

namespace tessaryn::roster {
namespace {

using domain::DayOfWeek;
using namespace testing;

ValidationIssue issue(std::string code, std::optional<domain::EntityId> entity = std::nullopt) {
  return ValidationIssue{.code = std::move(code), .entity_id = entity, .params = {}};
}

// In the unchanged roster group 1 sits in room 1, group 2 in room 3 and the elective lesson in
// room 4, all on Monday at 8:00, so moving one into another's room makes that room occupied.
const AssignmentKey kGroup1At8{class_group(1), subject(1), DayOfWeek::Monday, at(8)};
const AssignmentKey kGroup2At8{class_group(2), subject(2), DayOfWeek::Monday, at(8)};
const ElectiveSubjectKey kElectiveAt8{block(1), subject(3), DayOfWeek::Monday, at(8)};

// Calling an empty std::function throws, so cases that need no preparation name this function.
void no_change(RosterSolution&) {}

// On-call duties of teacher 1: three in turn 1 and one in turn 2.
void four_duties_of_teacher_1(RosterSolution& roster) {
  // One more duty in turn 1 makes 4 there and 5 over all turns; the turn 2 duty below is what
  // separates the two counts.
  for (const std::uint32_t hour : {10, 11, 12}) {
    roster.on_call_sessions.push_back({slot(DayOfWeek::Thursday, hour, 1, turn(1)), {teacher(1)}});
  }
  roster.on_call_sessions.push_back({slot(DayOfWeek::Friday, 10, 1, turn(2)), {teacher(1)}});
}

TEST(RosterEditWarnings, ReportsWhatAnEditWouldBreak) {
  const domain::School school = edit_school();
  const RosteringSlot monday_8 = slot(DayOfWeek::Monday, 8, 2, turn(1));
  const RosteringSlot monday_9 = slot(DayOfWeek::Monday, 9);
  const RosteringSlot tuesday_8 = slot(DayOfWeek::Tuesday, 8, 1);
  // Both Wednesday slots require five teachers, so one on call never exceeds the cover and the
  // cases see the duty target alone. They differ only in the turn, which decides whether duties
  // are counted within that turn or over the whole week.
  const RosteringSlot wednesday_in_turn_1 = slot(DayOfWeek::Wednesday, 8, 5, turn(1));
  const RosteringSlot wednesday = slot(DayOfWeek::Wednesday, 8, 5);
  struct Case {
    std::string what;
    std::function<void(RosterSolution&)> change_roster;
    RosterEditEvent event;
    std::vector<ValidationIssue> warnings;
  };
  // The order of warnings is fixed: for rooms, reserved comes before too small; for on-call duty,
  // busy or blocked, then cover, then target. A count warns only past its limit, so a third
  // teacher where two are required is reported and a duty that just reaches its target is not. The
  // elective lesson moved into the 20-seat room gets no size warning, as that check needs a class
  // group. Teacher 4's count of 2 is the Monday 8:00 duty already held plus the new one.
  const std::vector<Case> cases = {
      {"a class group's lesson into a reserved, small room",
       no_change,
       RoomChanged{kGroup1At8, room(2)},
       {issue("ROSTER_EDIT_ROOM_RESERVED", room(2)).add_id_param("subjectId", subject(1)),
        issue("ROSTER_EDIT_ROOM_TOO_SMALL", room(2))
            .add_id_param("classGroupId", class_group(1))
            .add_count_param("students", 25)
            .add_count_param("capacity", 20)}},
      {"an elective lesson into a reserved, small room",
       no_change,
       RoomChanged{kElectiveAt8, room(2)},
       {issue("ROSTER_EDIT_ROOM_RESERVED", room(2)).add_id_param("subjectId", subject(3))}},
      {"the room a lesson already has: checked, never occupied",
       no_change,
       RoomChanged{kGroup2At8, room(3)},
       {issue("ROSTER_EDIT_ROOM_TOO_SMALL", room(3))
            .add_id_param("classGroupId", class_group(2))
            .add_count_param("students", 30)
            .add_count_param("capacity", 25)}},
      {"a room another class group uses in the slot, seats enough",
       no_change,
       RoomChanged{kGroup1At8, room(3)},
       {issue("ROSTER_EDIT_ROOM_OCCUPIED", room(3))}},
      {"a room an elective lesson uses in the slot",
       no_change,
       RoomChanged{kGroup1At8, room(4)},
       {issue("ROSTER_EDIT_ROOM_OCCUPIED", room(4))}},
      {"a room used on the same day at another start",
       no_change,
       RoomChanged{AssignmentKey{class_group(1), subject(1), DayOfWeek::Monday, at(9)}, room(4)},
       {}},
      {"a room the school does not have", no_change, RoomChanged{kGroup1At8, room(99)}, {}},
      {"a swap whose rooms suit both lessons", no_change, RoomsSwapped{kGroup1At8, kGroup2At8}, {}},
      {"a swap: a's new room reserved, then b's new room too small",
       [](RosterSolution& roster) {
         // The elective lesson now holds room 3 and, after the next line, group 2 holds room 2.
         // The swap sends group 2's 30 students to room 3 with 25 seats; neither room counts as
         // occupied, because its present user is leaving.
         roster.elective_sessions[0].subject_sessions[0].room_id = room(3);
         roster.assignments[1].room_id = room(2);
       },
       RoomsSwapped{kElectiveAt8, kGroup2At8},
       {issue("ROSTER_EDIT_ROOM_RESERVED", room(2)).add_id_param("subjectId", subject(3)),
        issue("ROSTER_EDIT_ROOM_TOO_SMALL", room(3))
            .add_id_param("classGroupId", class_group(2))
            .add_count_param("students", 30)
            .add_count_param("capacity", 25)}},
      {"on call while teaching in the slot",
       no_change,
       OnCallAssigned{monday_8, teacher(1)},
       {issue("ROSTER_EDIT_TEACHER_BUSY", teacher(1))}},
      {"on call while co-teaching an elective lesson, with no target",
       no_change,
       OnCallAssigned{monday_8, teacher(5)},
       {issue("ROSTER_EDIT_TEACHER_BUSY", teacher(5)),
        issue("ROSTER_EDIT_ON_CALL_OVER_TARGET", teacher(5))
            .add_count_param("target", 0)
            .add_count_param("assigned", 1)}},
      {"a third on-call teacher where two are required, an unknown teacher",
       [](RosterSolution& roster) { roster.on_call_sessions[0].teacher_ids.push_back(teacher(2)); },
       OnCallAssigned{monday_8, teacher(99)},
       {issue("ROSTER_EDIT_ON_CALL_COVERAGE_EXCEEDED")
            .add_count_param("required", 2)
            .add_count_param("assigned", 3),
        issue("ROSTER_EDIT_ON_CALL_OVER_TARGET", teacher(99))
            .add_count_param("target", 0)
            .add_count_param("assigned", 1)}},
      {"on call in a blocked slot requiring none",
       no_change,
       OnCallAssigned{monday_9, teacher(4)},
       {issue("ROSTER_EDIT_TEACHER_SLOT_BLOCKED", teacher(4)),
        issue("ROSTER_EDIT_ON_CALL_COVERAGE_EXCEEDED")
            .add_count_param("required", 0)
            .add_count_param("assigned", 1),
        issue("ROSTER_EDIT_ON_CALL_OVER_TARGET", teacher(4))
            .add_count_param("target", 0)
            .add_count_param("assigned", 2)}},
      {"a strong avoidance is no block",
       no_change,
       OnCallAssigned{wednesday, teacher(5)},
       {issue("ROSTER_EDIT_ON_CALL_OVER_TARGET", teacher(5))
            .add_count_param("target", 0)
            .add_count_param("assigned", 1)}},
      {"a fourth duty in a turn owing three; other turns do not count",
       four_duties_of_teacher_1,
       OnCallAssigned{wednesday_in_turn_1, teacher(1)},
       {issue("ROSTER_EDIT_ON_CALL_OVER_TARGET", teacher(1))
            .add_count_param("target", 3)
            .add_count_param("assigned", 4)}},
      {"a third duty in a turn owing three",
       [](RosterSolution& roster) {
         four_duties_of_teacher_1(roster);
         // Index 0 is the fixture's Monday session, so index 1 is the Thursday 10:00 duty in turn
         // 1. Two duties of that turn stay, and the new one makes three, exactly the target.
         roster.on_call_sessions.erase(roster.on_call_sessions.begin() + 1);
       },
       OnCallAssigned{wednesday_in_turn_1, teacher(1)},
       {}},
      {"a slot without a turn counts every duty against the weekly total",
       four_duties_of_teacher_1,
       OnCallAssigned{wednesday, teacher(1)},
       {issue("ROSTER_EDIT_ON_CALL_OVER_TARGET", teacher(1))
            .add_count_param("target", 4)
            .add_count_param("assigned", 5)}},
      {"one of two on-call teachers taken off where two are required",
       [](RosterSolution& roster) { roster.on_call_sessions[0].teacher_ids.push_back(teacher(2)); },
       OnCallUnassigned{DayOfWeek::Monday, at(8), teacher(4)},
       {issue("ROSTER_EDIT_ON_CALL_COVERAGE_BELOW")
            .add_count_param("required", 2)
            .add_count_param("assigned", 1)}},
      {"the roster's own required count, not the bell schedule's",
       [](RosterSolution& roster) {
         // With no teacher required, taking off teacher 4 leaves 0 of 0. Reading the bell
         // schedule's count of 2 instead would bring a coverage warning.
         roster.on_call_sessions[0].slot.on_call_teachers_required = 0;
       },
       OnCallUnassigned{DayOfWeek::Monday, at(8), teacher(4)},
       {}},
      {"off duty in a slot without on-call duty",
       no_change,
       OnCallUnassigned{DayOfWeek::Monday, at(9), teacher(4)},
       {}},
      {"a third session of an activity of two weekly hours",
       [](RosterSolution& roster) {
         // Teacher 1 stands second in this list, so the count must look through all the teachers
         // of a session. With the Thursday session and the new one that makes 3 against 2 weekly
         // hours; teacher 3's session of the same activity is left out, or the count would be 4.
         roster.complementary_sessions.push_back(
             {activity(1), slot(DayOfWeek::Wednesday, 8), {teacher(2), teacher(1)}});
         roster.complementary_sessions.push_back(
             {activity(1), slot(DayOfWeek::Thursday, 8), {teacher(1)}});
       },
       ComplementaryAssigned{tuesday_8, teacher(1), activity(1)},
       {issue("ROSTER_EDIT_COMPLEMENTARY_OVER_HOURS", activity(1))
            .add_id_param("teacherId", teacher(1))
            .add_count_param("weeklyHours", 2)
            .add_count_param("assigned", 3)}},
      {"an activity while doing another in the slot",
       no_change,
       ComplementaryAssigned{tuesday_8, teacher(3), activity(2)},
       {issue("ROSTER_EDIT_TEACHER_BUSY", teacher(3))}},
      {"an unknown activity",
       no_change,
       ComplementaryAssigned{tuesday_8, teacher(1), activity(99)},
       {}},
      {"taking a teacher off an activity",
       no_change,
       ComplementaryUnassigned{DayOfWeek::Tuesday, at(8), teacher(3), activity(1)},
       {}},
  };
  for (const Case& c : cases) {
    RosterSolution roster = edit_roster();
    c.change_roster(roster);
    EXPECT_EQ(roster_edit_warnings(school, roster, c.event), c.warnings) << c.what;
  }
}

TEST(ValidationIssue, AddingAKeyAgainReplacesItsValue) {
  ValidationIssue warning = issue("CODE");
  // Counts and ids share one set of keys, so the id written last replaces the count 1, type
  // included.
  warning.add_count_param("assigned", 1).add_id_param("assigned", teacher(1));
  EXPECT_EQ(warning.params.size(), 1u);
  EXPECT_EQ(warning.params.at("assigned"), json::Value::string(teacher(1).to_string()));
}

}  // namespace
}  // namespace tessaryn::roster
