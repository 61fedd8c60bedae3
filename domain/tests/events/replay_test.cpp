/*
 * Tests how recorded events rebuild a school. The shared history is run through the change methods
 * and through apply, and both must agree at each step. The other tests cover restoring from a
 * memento, events that must have no effect, and events of several steps, of which replay keeps
 * those that succeed. As apply is called here without looking at a result, a refused event shows
 * only in the state of the school afterwards.
 */
#include <gtest/gtest.h>

#include "domain/src/events/school_event.hpp"
#include "domain/src/memento/legacy_on_call_turn.hpp"
#include "domain/src/school/school.hpp"
#include "domain/tests/events/history_fixture.hpp"

namespace tessaryn::domain {
namespace {

using namespace history_ids;
using enum DayOfWeek;

// The id matters as much as the name: it is part of what is compared, and the legacy turn's id is
// derived from it.
SchoolUnderTest empty_school() { return SchoolUnderTest(kSchool, "School"); }

SchoolUnderTest built_by_change_methods() {
  SchoolUnderTest school = empty_school();
  // Uses EXPECT because the fatal ASSERT macros work only in functions that return void. A failed
  // step is reported and the loop goes on.
  for (const HistoryStep& step : school_history()) EXPECT_TRUE(step.change(school));
  return school;
}

// A refused step would pass unnoticed here. The step-by-step comparison below is what shows that
// the history replays in full.
SchoolUnderTest built_by_replay() {
  SchoolUnderTest school = empty_school();
  for (const HistoryStep& step : school_history()) school.apply(step.event);
  return school;
}

TEST(Replay, EveryStepGivesTheSchoolTheChangeMethodsGave) {
  SchoolUnderTest by_changes = empty_school();
  SchoolUnderTest by_replay = empty_school();
  const std::vector<HistoryStep> history = school_history();
  for (std::size_t i = 0; i < history.size(); ++i) {
    ASSERT_TRUE(history[i].change(by_changes)) << "step " << i << " " << history[i].event.tag();
    by_replay.apply(history[i].event);
    // Comparing after each step names the event where the two ways part. A check at the end alone
    // could not tell which one it was.
    ASSERT_EQ(by_replay, by_changes) << "step " << i << " " << history[i].event.tag();
  }
  // The history reached every family.
  EXPECT_EQ(by_replay.name(), "Renamed");
  // The history asks for 20 and the school keeps 8.
  EXPECT_EQ(by_replay.rostering_objectives().min_daily_teaching_slots.minimum, 8);
  // Five slots from the week, two more on Monday and two copied to Tuesday.
  EXPECT_EQ(by_replay.schedule().slots_by_id.size(), 9u);
  EXPECT_EQ(by_replay.roster_pins().size(), 1u);
  // Given as "mat" and stored in upper case.
  EXPECT_EQ(by_replay.find_subject(subject_id(1))->code, "MAT");
}

TEST(SnapshotAndRestore, ASchoolBuiltByChangeMethodsRoundTrips) {
  const SchoolUnderTest school = built_by_change_methods();
  const SchoolMemento memento = school.to_memento();
  EXPECT_EQ(School::from_memento(memento), school);
  // Taking the memento again also shows that restoring and saving lose nothing of the record
  // itself.
  EXPECT_EQ(School::from_memento(memento).to_memento(), memento);
}

TEST(Replay, StateRestoredReplacesTheSchoolAndLaterEventsBuildOnIt) {
  const SchoolUnderTest target = built_by_change_methods();
  // Starts with another id and a subject the target lacks. Equality afterwards proves that the
  // restored state replaces the old one and is not merged into it.
  SchoolUnderTest school(test_id(0x01, 7), "Other");
  ASSERT_TRUE(school.add_subject(subject_id(9), "Gone"));
  school.apply({StateRestored{.to_version = 12345, .memento = target.to_memento()}});
  EXPECT_EQ(school, target);
  // Subject 2 came in only with the restored state, so this rename works on what the memento
  // brought.
  school.apply({SubjectRenamed{subject_id(2), "Drawing"}});
  EXPECT_EQ(school.find_subject(subject_id(2))->name, "Drawing");
}

TEST(Replay, RefusedEventsLeaveTheSchoolUnchanged) {
  const SchoolUnderTest base = built_by_replay();
  struct Case {
    const char* what;
    SchoolEvent event;
  };
  // Many cases sit right at a rule. Sizes 0 and 101 lie just outside 1 to 100. "maths" clashes
  // with "Maths" and "111" with " 111 ", so letter case and outer spaces do not make a value new.
  // Monday has three slots and Wednesday already has the first, so copying to Wednesday and
  // Saturday takes at least five ids, and four are too few. A copy to class groups 2 and 9 is
  // refused whole because 9 is missing.
  const std::vector<Case> cases = {
      {"subject id taken", {SubjectAdded{subject_id(1), "Physics"}}},
      {"subject created under a taken name",
       {SubjectCreated{subject_id(8), "maths", "PHY", SubjectColor{}, kDepartment}}},
      {"colour of a missing subject", {SubjectColorChanged{subject_id(9), SubjectColor{}}}},
      {"teacher id card taken", {TeacherAdded{teacher_id(8), "111", "Copy"}}},
      {"negative on-call count", {TeacherTurnOnCallSet{teacher_id(1), kMorning, -1}}},
      {"turns reordered with too few ids", {TurnsReordered{{kMorning}}}},
      {"turns reordered with an unknown id", {TurnsReordered{{kMorning, test_id(0x71, 9)}}}},
      {"class group of 0", {ClassGroupSizeSet{class_group_id(1), 0}}},
      {"class group of 101", {ClassGroupSizeSet{class_group_id(1), 101}}},
      {"room capacity 0", {RoomCapacitySet{kRoom, 0}}},
      {"activity hours -1", {ComplementaryActivityWeeklyHoursSet{kLibrary, -1}}},
      {"scheduling of a missing activity",
       {ComplementaryActivitySchedulingSet{test_id(0x73, 9), ComplementaryScheduling::Together}}},
      {"allow break of a missing group", {FollowsGroupAllowBreakSet{group_id(9), true}}},
      {"time slot with seconds",
       {TimeSlotAdded{test_id(0x45, 1), Saturday, *TimeOfDay::from_hms(8, 0, 30), hm(9, 0), 0,
                      SlotKind::Class}}},
      {"time slots with fractions",
       {TimeSlotsAddedToDays{{Saturday},
                             hm(8, 0),
                             *TimeOfDay::from_hms(9, 0, 0, 1),
                             0,
                             SlotKind::Class,
                             {test_id(0x45, 1)}}}},
      {"too few generated ids for the days",
       {TimeSlotsAddedToDays{
           {Saturday, Sunday}, hm(8, 0), hm(9, 0), 0, SlotKind::Class, {test_id(0x45, 1)}}}},
      {"no generated ids for a copied day", {DayTimeSlotsCopied{Monday, {Saturday}, {}}}},
      {"too few generated ids for the copies",
       {DayTimeSlotsCopied{
           Monday,
           {Wednesday, Saturday},
           {test_id(0x45, 1), test_id(0x45, 2), test_id(0x45, 3), test_id(0x45, 4)}}}},
      {"a nil generated id",
       {TimeSlotsAddedToDays{{Saturday}, hm(8, 0), hm(9, 0), 0, SlotKind::Class, {EntityId()}}}},
      {"weekly slots locked by the simultaneous group",
       {WeeklySubjectRequirementAssigned{class_group_id(1), subject_id(1), 2}}},
      {"copy to a missing class group",
       {ClassGroupAssignmentsCopied{class_group_id(1), {class_group_id(2), class_group_id(9)}}}},
      {"pin on a missing slot",
       {RosterSlotPinned{RosterPin::elective_block_slot(block_id(1), test_id(0x45, 9))}}},
      {"elective block without participants",
       {ElectiveBlockAdded{block_id(2), "Empty", {{subject_id(2), {}, {}}}, {}, 1}}},
      {"pattern that does not fit",
       {SimultaneousGroupPatternSet{group_id(1), BlockPattern::fixed_blocks({2})}}},
      {"follows members without a shared class group",
       {FollowsGroupMembersSet{group_id(2), requirement_member(1, 1), requirement_member(2, 1)}}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one event wrongly applied cannot affect the cases after
    // it.
    SchoolUnderTest school = base;
    school.apply(c.event);
    EXPECT_EQ(school, base) << c.what;
  }
}

TEST(Replay, CopyOfAssignmentsUnderTheLockIsRefusedAndOtherwiseApplied) {
  SchoolUnderTest school = built_by_replay();
  // Class group 3 takes subject 1 twice, class group 1 three times in the simultaneous group.
  school.apply({ClassGroupAdded{class_group_id(3), "1C", 20}});
  school.apply({WeeklySubjectRequirementAssigned{class_group_id(3), subject_id(1), 2}});
  const SchoolUnderTest before = school;
  // Would bring class group 1 from three weekly slots of subject 1 down to two while the
  // simultaneous group holds the count at three.
  school.apply({ClassGroupAssignmentsCopied{class_group_id(3), {class_group_id(1)}}});
  EXPECT_EQ(school, before);
  // Class group 2 takes subject 1 three times like class group 1, so this copy changes no
  // locked count and applies.
  school.apply({ClassGroupAssignmentsCopied{class_group_id(1), {class_group_id(2)}}});
  // Class group 2 had only subject 1 before, so equality shows that the requirement for subject 2
  // came over as well.
  EXPECT_EQ(school.find_class_group(class_group_id(2))->weekly_subject_requirements,
            school.find_class_group(class_group_id(1))->weekly_subject_requirements);
}

// Subject 1 already has the code "mat", so that step is refused while the others stay. The subject
// keeps the code it got when it was added, "PHYS", and still takes its colour and department. The
// checked change refuses this same event whole.
TEST(Replay, SubjectCreatedStepsStandOnTheirOwn) {
  SchoolUnderTest school = built_by_replay();
  school.apply(
      {SubjectCreated{subject_id(8), "Physics", "mat", SubjectColor{7, 7, 7}, kDepartment}});
  const Subject& created = *school.find_subject(subject_id(8));
  EXPECT_EQ(created.code, "PHYS");
  EXPECT_EQ(created.color, (SubjectColor{7, 7, 7}));
  EXPECT_EQ(created.department_id, kDepartment);
}

TEST(Replay, PinsOfOneEventStandOnTheirOwn) {
  SchoolUnderTest school = built_by_replay();
  // The history already pinned what is called first below. Without clearing, its presence would
  // prove nothing about the event.
  school.apply({RosterPinsCleared{}});
  ASSERT_TRUE(school.roster_pins().empty());
  const RosterPin first = RosterPin::elective_block_slot(block_id(1), week_slot(3));
  const RosterPin refused = RosterPin::elective_block_slot(block_id(9), week_slot(4));
  const RosterPin third = RosterPin::session(class_group_id(1), subject_id(1), week_slot(4));
  school.apply({RosterSlotsPinned{{first, refused, third}}});
  // The refused pin in the middle stops neither the one before it nor the one after it. The result
  // is in the school's own order.
  EXPECT_EQ(school.roster_pins(), (std::vector{third, first}));
  // Removing a pin that was never placed has no effect, as the last check confirms.
  school.apply({RosterSlotUnpinned{refused}});
  school.apply({RosterSlotsUnpinned{{first}}});
  EXPECT_EQ(school.roster_pins(), (std::vector{third}));
}

// The school starts without turns, so the turn found afterwards can come only from the weekly
// on-call event. That event also moves the existing slot into the new turn.
TEST(Replay, WeeklyOnCallGoesToTheLegacyTurn) {
  SchoolUnderTest school = empty_school();
  school.apply({TimeSlotAdded{kMondayNine, Monday, hm(9, 0), hm(10, 0), 0, SlotKind::Class}});
  school.apply({TeacherAdded{teacher_id(1), "1", "Ana"}});
  // The turn is made even for a teacher that does not exist.
  school.apply({TeacherWeeklyOnCallSet{teacher_id(9), 3}});
  const EntityId legacy = legacy_on_call_turn_id(kSchool);
  ASSERT_NE(school.find_turn(legacy), nullptr);
  EXPECT_EQ(school.find_turn(legacy)->name, "General");
  EXPECT_EQ(school.find_time_slot(kMondayNine)->turn_id, legacy);
  school.apply({TeacherWeeklyOnCallSet{teacher_id(1), 2}});
  EXPECT_EQ(school.find_teacher(teacher_id(1))->on_call_by_turn,
            (std::map<EntityId, std::int32_t>{{legacy, 2}}));
  // A total of 0 removes the teacher's entry instead of storing a zero. The turn itself stays, and
  // repeated events reuse it: the count is still 1 after three of them.
  school.apply({TeacherWeeklyOnCallSet{teacher_id(1), 0}});
  EXPECT_TRUE(school.find_teacher(teacher_id(1))->on_call_by_turn.empty());
  EXPECT_EQ(school.turns().size(), 1u);
}

// The accepted side of the limits: 100 students and a capacity of 1 are the last values allowed,
// and an empty school name is taken as it is.
TEST(Replay, InlineGuardsAndNames) {
  SchoolUnderTest school = built_by_replay();
  school.apply({ClassGroupSizeSet{class_group_id(1), 100}});
  school.apply({RoomCapacitySet{kRoom, 1}});
  school.apply({ComplementaryActivityWeeklyHoursSet{kLibrary, 5}});
  school.apply({FollowsGroupAllowBreakSet{group_id(2), false}});
  school.apply({SchoolRenamed{""}});
  EXPECT_EQ(school.find_class_group(class_group_id(1))->number_of_students, 100);
  EXPECT_EQ(school.find_room(kRoom)->capacity, 1);
  EXPECT_EQ(school.find_complementary_activity(kLibrary)->weekly_hours, 5);
  EXPECT_FALSE(school.find_follows_group(group_id(2))->allow_break);
  EXPECT_EQ(school.name(), "");
}

TEST(Replay, APatternThatStopsPartWayChangesNothing) {
  // A stored record may keep a member that no longer resolves; setting the pattern then fails
  // on it after the first member has taken the pattern.
  SchoolMemento memento = built_by_replay().to_memento();
  memento.simultaneous_groups[0].members.push_back(requirement_member(9, 1));
  const SchoolUnderTest base = School::from_memento(memento);
  SchoolUnderTest direct = base;
  // The pattern 2 + 1 fits the three weekly slots, so the call gets past the first member before
  // it fails.
  ASSERT_FALSE(
      direct.set_simultaneous_group_pattern(group_id(1), BlockPattern::fixed_blocks({2, 1})));
  // Confirms that the failed call did leave a partial change. Otherwise the final check would pass
  // without replay having to undo anything. Code that calls this method directly must discard the
  // school when it fails.
  ASSERT_NE(direct, base);
  SchoolUnderTest replayed = base;
  replayed.apply({SimultaneousGroupPatternSet{group_id(1), BlockPattern::fixed_blocks({2, 1})}});
  EXPECT_EQ(replayed, base);
}

}  // namespace
}  // namespace tessaryn::domain
