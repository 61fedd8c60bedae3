/*
 * Checks how a roster edit goes from text to a changed roster. A command names lessons and slots
 * by day and clock text; resolve_roster_edit parses the texts, looks things up in the school and
 * the roster, and returns an event with typed keys or an error. apply_edit_to_solution then
 * carries out such an event, looking its keys up again. The apply tests build their events by
 * hand, so they do not rely on the resolve step.
 */
#include "roster/src/edits/roster_edit_engine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/src/values/parse_hh_mm.hpp"
#include "roster/tests/support/edit_school.hpp"

namespace tessaryn::roster {
namespace {

using domain::parse_hh_mm;
using domain::DayOfWeek;
using Kind = RosterEditError::Kind;
using namespace testing;

SlotRef monday(std::string start, std::string end = "") {
  // The default end keeps the first three characters of the start and adds 50, so "08:00" gives
  // "08:50". A start like "08" gives "0850", which is no clock time and matters only where the end
  // is read.
  if (end.empty()) end = start.substr(0, 3) + "50";
  return SlotRef{DayOfWeek::Monday, std::move(start), std::move(end)};
}
RosterSessionRef group_lesson(std::uint16_t group, std::uint16_t subject_number, SlotRef at_slot) {
  return AssignmentRef{class_group(group), subject(subject_number), std::move(at_slot)};
}
RosterSessionRef elective_lesson(std::uint16_t subject_number, SlotRef at_slot) {
  return ElectiveSubjectRef{block(1), subject(subject_number), std::move(at_slot)};
}

TEST(ParseHhMm, ReadsTheHourAndMinuteOfAClockText) {
  // Leading zeros and a plus sign are allowed in both fields, and whatever follows a second colon
  // is ignored, even when it is no number.
  for (const char* text : {"08:05", "8:5", "08:05:00.0", "+8:+05", "0008:05:junk:more"}) {
    EXPECT_EQ(parse_hh_mm(text), at(8, 5)) << text;
  }
  EXPECT_EQ(parse_hh_mm("23:59"), at(23, 59));
  // A missing field, a bare sign, a minus, blanks and values past 23 or 59 all fail. "256:00"
  // guards the range check itself, since 256 cut down to eight bits would be 0 and pass as
  // midnight.
  for (const char* text : {"08", "24:00", "08:60", "", ":", "8:", ":05", "+:05", "-1:05", " 8:05",
                           "8:05 ", "8h05", "256:00", "08:0x"}) {
    EXPECT_EQ(parse_hh_mm(text), std::nullopt) << text;
  }
}

TEST(ResolveRosterEdit, RefusesWithEveryErrorInItsOrder) {
  const domain::School school = edit_school();
  // Elective lookup settles on the first session that matches block, day and start. Subject 4 sits
  // only in the session added next, so the case asking for it must end in an error.
  RosterSolution roster = edit_roster();
  // A second session of block 1 at the same day and start, with the subject only there.
  roster.elective_sessions.push_back(RosteredElectiveSession{
      block(1), slot(DayOfWeek::Monday, 8), {}, {{subject(4), teacher(3), std::nullopt, room(2)}}});
  struct Case {
    std::string what;
    RosterEditCommand command;
    std::string text;
  };
  // Room 99 in the first case shows that the lesson is looked up before the room, and activity 99
  // that the activity is checked before the times are parsed. The swap of a lesson with itself
  // writes the second start as "8:00:00.0", which parses to the same 8:00, so lessons are compared
  // by parsed key and not by text. An assignment needs start and end to match the bell schedule,
  // hence 08:51 fails.
  const std::vector<Case> cases = {
      {"a lesson that is not there", MoveToRoom{group_lesson(2, 1, monday("08:00")), room(99)},
       "no session found for the given reference"},
      {"a subject only in a later session of the block",
       MoveToRoom{elective_lesson(4, monday("08:00")), room(1)},
       "no session found for the given reference"},
      {"the second lesson of a swap is not there",
       SwapRooms{group_lesson(1, 1, monday("08:00")), group_lesson(2, 9, monday("08:00"))},
       "no session found for the given reference"},
      {"a swap across two starts",
       SwapRooms{group_lesson(1, 1, monday("08:00")), group_lesson(1, 1, monday("09:00"))},
       "room swap requires two different sessions in the same slot"},
      {"a swap of a lesson with itself",
       SwapRooms{group_lesson(1, 1, monday("08:00")), group_lesson(1, 1, monday("8:00:00.0"))},
       "room swap requires two different sessions in the same slot"},
      {"a room the school does not have", MoveToRoom{group_lesson(1, 1, monday("08:00")), room(99)},
       "room not found"},
      {"an end one minute off the bell schedule",
       AssignOnCall{monday("08:00", "08:51"), teacher(1)},
       "time slot not found in the bell schedule"},
      {"a teacher already on call", AssignOnCall{monday("08:00"), teacher(4)},
       "teacher is already on call in that slot"},
      {"a teacher not on call", UnassignOnCall{monday("08:00"), teacher(1)},
       "teacher is not on call in that slot"},
      {"a slot without on-call duty", UnassignOnCall{monday("09:00"), teacher(4)},
       "teacher is not on call in that slot"},
      {"a teacher who already has the activity",
       AssignComplementary{SlotRef{DayOfWeek::Tuesday, "08:00", "08:50"}, teacher(3), activity(1)},
       "teacher already has that activity in that slot"},
      {"another activity's session",
       UnassignComplementary{SlotRef{DayOfWeek::Tuesday, "08:00", "x"}, teacher(3), activity(2)},
       "no such complementary session for that teacher"},
      {"an unknown activity before a bad slot",
       AssignComplementary{monday("8:x0", "9h"), teacher(3), activity(99)},
       "complementary activity not found"},
      {"a bad start of a before anything else",
       SwapRooms{group_lesson(1, 1, monday("8:x0")), group_lesson(9, 9, monday("7"))},
       "unparseable time '8:x0'"},
      {"a bad start before a bad end", AssignOnCall{monday("24:00", "9h"), teacher(1)},
       "unparseable time '24:00'"},
      {"a bad end", AssignOnCall{monday("08:00", "9h"), teacher(1)}, "unparseable time '9h'"},
      {"an unassign reads only the start", UnassignOnCall{monday("08"), teacher(4)},
       "unparseable time '08'"},
  };
  for (const Case& c : cases) {
    auto resolved = resolve_roster_edit(school, roster, c.command);
    ASSERT_FALSE(resolved) << c.what;
    EXPECT_EQ(resolved.error().text(), c.text) << c.what;
  }
  // Every kind has its own text.
  EXPECT_EQ(RosterEditError{Kind::ActivityNotFound}.text(), "complementary activity not found");
  EXPECT_EQ(RosterEditError::unparseable_time("8:x0").text(), "unparseable time '8:x0'");
}

TEST(ResolveRosterEdit, NamesLessonsByKeyAndCopiesAssignedSlotsFromTheBellSchedule) {
  const domain::School school = edit_school();
  const RosterSolution roster = edit_roster();
  const RosterSolution before = roster;
  const AssignmentKey group_key{class_group(1), subject(1), DayOfWeek::Monday, at(8)};
  const ElectiveSubjectKey elective_key{block(1), subject(3), DayOfWeek::Monday, at(8)};
  // Different spellings lead to the same key: "8:0" and "08:00:00.0" both become at(8), and the
  // end text "junk" does no harm because a lesson is found by its start.
  EXPECT_EQ(resolve_roster_edit(school, roster,
                                SwapRooms{group_lesson(1, 1, monday("8:0")),
                                          elective_lesson(3, monday("08:00:00.0", "junk"))})
                .value(),
            RosterEditEvent(RoomsSwapped{group_key, elective_key}));
  EXPECT_EQ(
      resolve_roster_edit(school, roster, MoveToRoom{group_lesson(1, 1, monday("08:00")), room(3)})
          .value(),
      RosterEditEvent(RoomChanged{group_key, room(3)}));
  // The command gives only day, start and end; the two required on-call teachers and turn 1 are
  // filled in from the school's bell slot.
  const RosteringSlot bell_slot = slot(DayOfWeek::Monday, 8, 2, turn(1));
  // Teacher 99 resolves without an error, as the teacher is not looked up in the school, unlike
  // the room and the activity.
  EXPECT_EQ(resolve_roster_edit(school, roster, AssignOnCall{monday("08:00"), teacher(99)}).value(),
            RosterEditEvent(OnCallAssigned{bell_slot, teacher(99)}));
  EXPECT_EQ(resolve_roster_edit(school, roster,
                                AssignComplementary{monday("08:00"), teacher(1), activity(1)})
                .value(),
            RosterEditEvent(ComplementaryAssigned{bell_slot, teacher(1), activity(1)}));
  EXPECT_EQ(
      resolve_roster_edit(school, roster,
                          UnassignOnCall{SlotRef{DayOfWeek::Monday, "8:00", "gone"}, teacher(4)})
          .value(),
      RosterEditEvent(OnCallUnassigned{DayOfWeek::Monday, at(8), teacher(4)}));
  EXPECT_EQ(
      resolve_roster_edit(
          school, roster,
          UnassignComplementary{SlotRef{DayOfWeek::Tuesday, "08:00", ""}, teacher(3), activity(1)})
          .value(),
      RosterEditEvent(ComplementaryUnassigned{DayOfWeek::Tuesday, at(8), teacher(3), activity(1)}));
  EXPECT_EQ(roster, before);
}

TEST(ApplyEditToSolution, ChangesRoomsAndDuties) {
  const AssignmentKey group_key{class_group(1), subject(1), DayOfWeek::Monday, at(8)};
  const ElectiveSubjectKey elective_key{block(1), subject(3), DayOfWeek::Monday, at(8)};
  RosterSolution roster = edit_roster();

  // Group 1's lesson starts in room 1 and the elective one in room 4. One key leads into
  // assignments and the other into a session nested in an elective block, and a swap has to work
  // across the two.
  ASSERT_TRUE(apply_edit_to_solution(roster, RoomsSwapped{group_key, elective_key}));
  EXPECT_EQ(roster.assignments[0].room_id, room(4));
  EXPECT_EQ(roster.elective_sessions[0].subject_sessions[0].room_id, room(1));
  // Moving into a room another lesson of the slot uses is applied; warnings tell.
  ASSERT_TRUE(apply_edit_to_solution(roster, RoomChanged{group_key, room(3)}));
  EXPECT_EQ(roster.assignments[0].room_id, room(3));
  EXPECT_EQ(roster.assignments[1].room_id, room(3));

  // On-call duty: one session per slot, teachers added to it; a new slot gets its session.
  const RosteringSlot monday_9 = slot(DayOfWeek::Monday, 9);
  // The slot passed here has no turn, yet the Monday 8:00 session is found by day and start and
  // keeps its own slot data, as the comparison below shows.
  ASSERT_TRUE(
      apply_edit_to_solution(roster, OnCallAssigned{slot(DayOfWeek::Monday, 8), teacher(1)}));
  ASSERT_TRUE(apply_edit_to_solution(roster, OnCallAssigned{monday_9, teacher(2)}));
  EXPECT_EQ(roster.on_call_sessions,
            (std::vector<RosteredOnCallSession>{
                {slot(DayOfWeek::Monday, 8, 2, turn(1)), {teacher(4), teacher(1)}},
                {monday_9, {teacher(2)}}}));
  // Taking off a teacher listed twice takes off both; an emptied session goes, and so does any
  // other empty one.
  roster.on_call_sessions[0].teacher_ids.push_back(teacher(4));
  roster.on_call_sessions.push_back({slot(DayOfWeek::Friday, 8), {}});
  // The Monday 8:00 list now reads 4, 1, 4. Removing just the first match would leave teacher 4 on
  // duty.
  ASSERT_TRUE(
      apply_edit_to_solution(roster, OnCallUnassigned{DayOfWeek::Monday, at(8), teacher(4)}));
  ASSERT_TRUE(
      apply_edit_to_solution(roster, OnCallUnassigned{DayOfWeek::Monday, at(9), teacher(2)}));
  EXPECT_EQ(
      roster.on_call_sessions,
      (std::vector<RosteredOnCallSession>{{slot(DayOfWeek::Monday, 8, 2, turn(1)), {teacher(1)}}}));

  // Complementary duty: each assignment is a session of its own.
  const RosteringSlot tuesday_8 = slot(DayOfWeek::Tuesday, 8, 1);
  ASSERT_TRUE(
      apply_edit_to_solution(roster, ComplementaryAssigned{tuesday_8, teacher(2), activity(1)}));
  // Two sessions now share activity 1 and the Tuesday 8:00 slot, so the teacher decides which one
  // goes.
  ASSERT_TRUE(apply_edit_to_solution(
      roster, ComplementaryUnassigned{DayOfWeek::Tuesday, at(8), teacher(3), activity(1)}));
  EXPECT_EQ(roster.complementary_sessions,
            (std::vector<RosteredComplementarySession>{{activity(1), tuesday_8, {teacher(2)}}}));
}

TEST(ApplyEditToSolution, LeavesTheRosterAsItWasWhenItFails) {
  const RosterSolution before = edit_roster();
  // These events skip resolve_roster_edit, so the refusals come from the apply step's own checks.
  // In the swap the first key exists and the second misses by one nanosecond, so both lessons must
  // be found before either room is written. The elective key reuses the ids of group 1 and subject
  // 1, which do match a regular lesson, to show that it searches elective sessions only.
  const struct {
    RosterEditEvent event;
    Kind kind;
  } cases[] = {
      {RoomsSwapped{AssignmentKey{class_group(1), subject(1), DayOfWeek::Monday, at(8)},
                    AssignmentKey{class_group(1), subject(1), DayOfWeek::Monday, at(8, 0, 0, 1)}},
       Kind::SessionNotFound},
      {RoomChanged{ElectiveSubjectKey{class_group(1), subject(1), DayOfWeek::Monday, at(8)},
                   room(2)},
       Kind::SessionNotFound},
      {OnCallAssigned{slot(DayOfWeek::Monday, 8), teacher(4)}, Kind::AlreadyOnCall},
      {OnCallUnassigned{DayOfWeek::Monday, at(8), teacher(1)}, Kind::NotOnCall},
      {ComplementaryAssigned{slot(DayOfWeek::Tuesday, 8), teacher(3), activity(1)},
       Kind::AlreadyInActivity},
      {ComplementaryUnassigned{DayOfWeek::Tuesday, at(8), teacher(1), activity(1)},
       Kind::ComplementarySessionNotFound},
  };
  for (const auto& c : cases) {
    RosterSolution roster = before;
    auto applied = apply_edit_to_solution(roster, c.event);
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().kind, c.kind);
    EXPECT_EQ(roster, before);
  }
}

}  // namespace
}  // namespace tessaryn::roster
