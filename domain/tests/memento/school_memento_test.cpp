/*
 * Follows a school from its stored SchoolMemento through School::from_memento and back through
 * to_memento. The restore tests start from empty_record, fill the lists they need and compare the
 * restored school, in places also the record written from it. The restore replaces unusable
 * colours, codes and counts, gives old on-call totals a turn to belong to, and keeps the first of
 * several entries with one id. It accepts ids that lead to no entry. The remaining tests use a
 * live school to check the same legacy turn, the order of written turns and copying under a new
 * id.
 */
#include <gtest/gtest.h>

#include <set>

#include "domain/src/events/school_event.hpp"
#include "domain/src/memento/legacy_on_call_turn.hpp"
#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using enum DayOfWeek;

// The legacy turn id is derived from this id as well, so the expected value below is built from
// it.
const EntityId kSchool = test_id(0x01, 1);

SchoolMemento empty_record() {
  SchoolMemento memento;
  memento.id = kSchool;
  memento.name = "Stored";
  return memento;
}

// A code left out is stored as std::nullopt, which makes the restore derive one from the name. The
// department is never set.
SubjectMemento stored_subject(std::uint16_t n, std::string name,
                              std::optional<std::string> color = std::nullopt,
                              std::optional<std::string> code = std::nullopt) {
  return {subject_id(n), std::move(name), std::move(color), std::move(code), std::nullopt};
}

TEST(RestoreSubjects, ColourAndCodeRepairs) {
  SchoolMemento memento = empty_record();
  // The fillers take ids 100 to 112 and codes A to M. They push subject 1 to list index 13, where
  // the palette index has already started again from 0.
  for (std::uint16_t n = 0; n < 13; ++n) {
    memento.subjects.push_back(stored_subject(100 + n, "Filler " + std::to_string(n), "#000000",
                                              std::string(1, static_cast<char>('A' + n))));
  }
  // Five hex digits make no colour, so the palette supplies one. The code only needs upper-casing
  // and is kept as MAT.
  memento.subjects.push_back(stored_subject(1, "Too short", "#12345", "mat"));
  // The colour is kept once its blanks are trimmed and its letters lowered. The digit makes the
  // code unusable, so the first four letters of the name give BLAN.
  memento.subjects.push_back(stored_subject(2, "Blanks", " #A1B2C3 ", "M4T"));
  // Subject 1 comes earlier in the list and already holds MAT, so this subject falls back to SECO
  // from its name.
  memento.subjects.push_back(stored_subject(3, "Second", std::nullopt, "MAT"));
  const SchoolUnderTest school = School::from_memento(memento);

  // Position 13 in the list: palette entry 1.
  EXPECT_EQ(color_to_hex(school.find_subject(subject_id(1))->color), "#0891b2");
  EXPECT_EQ(school.find_subject(subject_id(1))->code, "MAT");
  EXPECT_EQ(color_to_hex(school.find_subject(subject_id(2))->color), "#a1b2c3");
  EXPECT_EQ(school.find_subject(subject_id(2))->code, "BLAN");
  EXPECT_EQ(school.find_subject(subject_id(3))->code, "SECO");
  // Subjects are written in id order, so subject 1 moves from index 13 to the front. It carries
  // the repaired colour, not the stored text.
  EXPECT_EQ(school.to_memento().subjects.front().color, std::optional<std::string>("#0891b2"));
}

TEST(RestoreActivities, CodesOfTheirOwnAndRepairs) {
  SchoolMemento memento = empty_record();
  memento.subjects.push_back(stored_subject(1, "Maths", "#000000", "MAT"));
  // For the club the flag for all participants wins over the teacher list beside it. Weekly hours
  // of 0 and of -3 both rise to 1.
  memento.complementary_activities = {
      {test_id(0x73, 1), "Maths club", "mat", std::nullopt, 0, true, {teacher_id(1)}, false, true},
      {test_id(0x73, 2),
       "Library",
       "LIB",
       "#ffffff",
       -3,
       false,
       {teacher_id(2), teacher_id(2)},
       true,
       false},
  };
  const SchoolUnderTest school = School::from_memento(memento);
  const ComplementaryActivity& club = *school.find_complementary_activity(test_id(0x73, 1));
  // Subject 1 also holds MAT: a subject's code does not block the same code for an activity.
  EXPECT_EQ(club.code, "MAT");
  EXPECT_EQ(club.color, subject_colour_palette[0]);
  EXPECT_EQ(club.weekly_hours, 1);
  EXPECT_TRUE(club.participants.is_all());
  EXPECT_TRUE(club.counts_as_teaching_load);
  const ComplementaryActivity& library = *school.find_complementary_activity(test_id(0x73, 2));
  EXPECT_EQ(library.weekly_hours, 1);
  // The record holds no teachers, so participant ids are restored without being looked up. The
  // expected value is built from the same repeated list, so both sides treat the repeat alike.
  EXPECT_EQ(library.participants,
            ComplementaryParticipants::specific({teacher_id(2), teacher_id(2)}));
  EXPECT_EQ(library.scheduling, ComplementaryScheduling::Together);
}

TEST(RestoreTeachers, DropsCountsBelowOneAndWritesTheSum) {
  SchoolMemento memento = empty_record();
  memento.turns = {{test_id(0x71, 1), "T1", 0}, {test_id(0x71, 2), "T2", 1}};
  // The stored total of 99 contradicts the map, and the map wins. The 0 for the first turn is
  // dropped, and the total written back is the sum of what remains, 3.
  memento.teachers.push_back({teacher_id(1),
                              "1",
                              "Ana",
                              std::nullopt,
                              99,
                              {{test_id(0x71, 1), 0}, {test_id(0x71, 2), 3}}});
  const SchoolUnderTest school = School::from_memento(memento);
  EXPECT_EQ(school.find_teacher(teacher_id(1))->on_call_by_turn,
            (std::map<EntityId, std::int32_t>{{test_id(0x71, 2), 3}}));
  EXPECT_EQ(school.to_memento().teachers[0].weekly_on_call, 3);
}

TEST(RestoreLegacyOnCall, TotalsMoveIntoTheLegacyTurn) {
  SchoolMemento memento = empty_record();
  memento.schedule.time_slots = {{slot_id(Monday, 0), Monday, *TimeOfDay::from_hms(8, 0),
                                  *TimeOfDay::from_hms(9, 0), 1, SlotKind::Class, std::nullopt},
                                 {slot_id(Monday, 1), Monday, *TimeOfDay::from_hms(9, 0),
                                  *TimeOfDay::from_hms(10, 0), 0, SlotKind::Break, std::nullopt}};
  // Only the total of 2 is moved into the legacy turn; 0 and -4 leave the teacher with an empty
  // map instead of a key holding that number.
  memento.teachers = {{teacher_id(1), "1", "Ana", std::nullopt, 2, {}},
                      {teacher_id(2), "2", "Luis", std::nullopt, 0, {}},
                      {teacher_id(3), "3", "Eva", std::nullopt, -4, {}}};
  const SchoolUnderTest school = School::from_memento(memento);
  // A v5 id depends only on the namespace and this text, so each restore of the same school
  // reaches the same turn id. That is why two restores of one record compare equal below. Changing
  // the text would change the id.
  const EntityId legacy = EntityId::new_v5(EntityId::namespace_oid(),
                                           "tessaryn:legacy-on-call-turn:" + kSchool.to_string());
  EXPECT_EQ(legacy, legacy_on_call_turn_id(kSchool));
  ASSERT_EQ(school.turns().size(), 1u);
  EXPECT_EQ(*school.turns()[0], (Turn{legacy, "General", 0}));
  // The break is assigned to the legacy turn as well as the class slot.
  for (const TimeSlot* slot : school.schedule().time_slots()) EXPECT_EQ(slot->turn_id, legacy);
  EXPECT_EQ(school.find_teacher(teacher_id(1))->on_call_by_turn,
            (std::map<EntityId, std::int32_t>{{legacy, 2}}));
  EXPECT_TRUE(school.find_teacher(teacher_id(2))->on_call_by_turn.empty());
  EXPECT_TRUE(school.find_teacher(teacher_id(3))->on_call_by_turn.empty());
  EXPECT_EQ(School::from_memento(memento), school);

  // With a turn of its own the stored total is dropped.
  memento.turns = {{test_id(0x71, 1), "Morning", 0}};
  // Teacher 1 still has the total of 2, but nothing says which turn it belongs to, and no legacy
  // turn is added beside the existing one.
  const SchoolUnderTest with_turn = School::from_memento(memento);
  EXPECT_EQ(with_turn.turns().size(), 1u);
  EXPECT_TRUE(with_turn.find_teacher(teacher_id(1))->on_call_by_turn.empty());
}

TEST(RestoreLegacyOnCall, NoTurnWhenEveryTotalIsZero) {
  SchoolMemento memento = empty_record();
  // A total of 0 leaves nothing to move, so no legacy turn is made.
  memento.teachers = {{teacher_id(1), "1", "Ana", std::nullopt, 0, {}}};
  EXPECT_TRUE(School::from_memento(memento).turns().empty());
}

TEST(EnsureLegacyOnCallTurn, AddsAfterTheLastPositionOnce) {
  SchoolUnderTest with_turns = school_with_week(1, 1);
  put_turn(with_turns, test_id(0x71, 1), 0);
  put_turn(with_turns, test_id(0x71, 2), 4);
  const EntityId legacy = with_turns.ensure_legacy_on_call_turn();
  // The new position follows the highest one, 4 + 1 = 5, and not the number of turns, which is 2.
  EXPECT_EQ(with_turns.find_turn(legacy)->position, 5);
  // Slots are put into the legacy turn only when the school had no turns before; here the slot
  // stays without one.
  EXPECT_EQ(with_turns.find_time_slot(slot_id(Monday, 0))->turn_id, std::nullopt);

  SchoolUnderTest without_turns = school_with_week(1, 1);
  const EntityId first = without_turns.ensure_legacy_on_call_turn();
  EXPECT_EQ(*without_turns.find_turn(first), (Turn{first, "General", 0}));
  EXPECT_EQ(without_turns.find_time_slot(slot_id(Monday, 0))->turn_id, first);
  const SchoolUnderTest once = without_turns;
  // The second call finds the turn under its fixed id, returns that id and changes nothing.
  EXPECT_EQ(without_turns.ensure_legacy_on_call_turn(), first);
  EXPECT_EQ(without_turns, once);
}

TEST(RestoreRecords, FirstRecordWinsAndSetsCollapse) {
  SchoolMemento memento = empty_record();
  memento.rooms = {{test_id(0x72, 1), "First", 20, {subject_id(2), subject_id(1), subject_id(2)}},
                   {test_id(0x72, 1), "Second", 10, {}}};
  memento.subjects = {stored_subject(1, "Maths", "#000000", "MAT"),
                      stored_subject(1, "Music", "#000000", "MUS"),
                      stored_subject(2, "Art", std::nullopt, "MUS")};
  // The slot named by these pins is not in the record, yet the restore keeps the pin. Equal pins
  // collapse into one.
  memento.roster_pins = {RosterPin::elective_block_slot(block_id(1), slot_id(Monday, 0)),
                         RosterPin::elective_block_slot(block_id(1), slot_id(Monday, 0))};
  memento.electives = {{block_id(1),
                        "Band",
                        {},
                        {class_group_id(2), class_group_id(1), class_group_id(2)},
                        2,
                        BlockPattern::spread()}};
  const SchoolUnderTest school = School::from_memento(memento);
  EXPECT_EQ(school.rooms().size(), 1u);
  EXPECT_EQ(school.find_room(test_id(0x72, 1))->name, "First");
  EXPECT_EQ(school.find_room(test_id(0x72, 1))->capacity, 20);
  EXPECT_EQ(school.subjects().size(), 2u);
  EXPECT_EQ(school.find_subject(subject_id(1))->name, "Maths");
  // The dropped repeat takes no code: the next subject keeps its stored one.
  EXPECT_EQ(school.find_subject(subject_id(2))->code, "MUS");
  EXPECT_EQ(school.find_room(test_id(0x72, 1))->subject_ids,
            (std::set{subject_id(1), subject_id(2)}));
  EXPECT_EQ(school.roster_pins().size(), 1u);
  // The stored participants 2, 1, 2 come back in ascending order without the repeat.
  EXPECT_EQ(school.to_memento().electives[0].participating_class_group_ids,
            (std::vector{class_group_id(1), class_group_id(2)}));
}

TEST(RestoreObjectives, RestoredAsStoredOnlyTheChangeMethodClamps) {
  SchoolMemento memento = empty_record();
  // These values lie outside the range that a change would allow, and the restore must still hand
  // them back untouched.
  memento.rostering_objectives.min_daily_teaching_slots = {true, 0};
  memento.rostering_objectives.max_weekly_in_school_slots.maximum = -5;
  memento.rostering_objectives.solver_balance.preferences = 9;
  const SchoolUnderTest restored = School::from_memento(memento);
  EXPECT_EQ(restored.rostering_objectives(), memento.rostering_objectives);
  EXPECT_EQ(restored.rostering_objectives().solver_balance.preferences, 9);
  EXPECT_EQ(restored.to_memento().rostering_objectives, memento.rostering_objectives);
  SchoolUnderTest changed(kSchool, "Stored");
  // Applying the event clamps the values: the minimum rises from 0 to 1 and the preferences fall
  // from 9 to 4.
  changed.apply({RosteringObjectivesSet{memento.rostering_objectives}});
  EXPECT_EQ(changed.rostering_objectives().min_daily_teaching_slots.minimum, 1);
  EXPECT_EQ(changed.rostering_objectives().solver_balance.preferences, 4);
}

// Codes derived for many subjects of one name take about constant time each.
TEST(RestoreSubjects, ManySubjectsOfOneNameGetDistinctCodes) {
  SchoolMemento memento = empty_record();
  for (std::uint16_t n = 0; n < 8000; ++n)
    memento.subjects.push_back(stored_subject(n + 1, "Maths"));
  const SchoolUnderTest school = School::from_memento(memento);
  std::set<SubjectCode> codes;
  for (const Subject* subject : school.subjects()) codes.insert(subject->code);
  EXPECT_EQ(codes.size(), 8000u);
  // The first subject takes MATH. The next ones keep MAT and vary the last letter from A to Z,
  // skipping the H already in use, which gives 25 codes for subjects 2 to 26. Subject 27 then
  // starts a plain count at AAAA.
  EXPECT_EQ(school.find_subject(subject_id(1))->code, "MATH");
  EXPECT_EQ(school.find_subject(subject_id(2))->code, "MATA");
  EXPECT_EQ(school.find_subject(subject_id(26))->code, "MATZ");
  EXPECT_EQ(school.find_subject(subject_id(27))->code, "AAAA");
  EXPECT_EQ(school.find_subject(subject_id(28))->code, "AAAB");
}

TEST(SnapshotAndRestore, TurnsAreWrittenInIdOrderAndCopiesKeepIds) {
  SchoolUnderTest school(kSchool, "School");
  ASSERT_TRUE(school.add_turn(test_id(0x71, 2), "B"));
  ASSERT_TRUE(school.add_turn(test_id(0x71, 1), "A"));
  const SchoolMemento memento = school.to_memento();
  // B was added first and has position 0, A has position 1. The record sorts by id, so A is
  // written first while its position stays 1.
  EXPECT_EQ(memento.turns[0].id, test_id(0x71, 1));
  EXPECT_EQ(memento.turns[0].position, 1);

  // Only the id and name of the school change. The turns keep their ids, so the copy and the
  // original share them.
  const SchoolUnderTest copy = school.copy_as(test_id(0x01, 2), "Copy");
  EXPECT_EQ(copy.id(), test_id(0x01, 2));
  EXPECT_EQ(copy.name(), "Copy");
  EXPECT_EQ(copy.to_memento().turns, memento.turns);
  EXPECT_EQ(school.name(), "School");
}

}  // namespace
}  // namespace tessaryn::domain
