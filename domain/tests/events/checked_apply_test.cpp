/*
 * Holds the checked way of applying a recorded event against plain replay, with schools built from
 * the shared history. For a valid history both must give equal schools after each step. For an
 * event that cannot be carried out in full, apply_checked must return the error and leave the
 * school as it was. The last test checks that the id counts foretold for a time slot change equal
 * the ids the change then draws from its supplier, refused changes included.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/memento/legacy_on_call_turn.hpp"
#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/school.hpp"
#include "domain/tests/events/history_fixture.hpp"
#include "domain/tests/school/result_kind.hpp"

namespace tessaryn::domain {
namespace {

using namespace history_ids;
using enum DayOfWeek;
using enum DomainError::Kind;

// Gives the end state of the history, whose ids and counts the cases below rely on.
SchoolUnderTest built_by_replay() {
  SchoolUnderTest school(kSchool, "School");
  for (const HistoryStep& step : school_history()) school.apply(step.event);
  return school;
}

TEST(CheckedApply, EveryStepOfAHistoryGivesTheSchoolReplayGives) {
  SchoolUnderTest checked(kSchool, "School");
  SchoolUnderTest replayed(kSchool, "School");
  for (const HistoryStep& step : school_history()) {
    // The assertion stops at the first refused step, because later steps build on it and would
    // only fail in turn.
    ASSERT_TRUE(checked.apply_checked(step.event)) << step.event.tag();
    replayed.apply(step.event);
    ASSERT_EQ(checked, replayed) << step.event.tag();
  }
}

// Where replay keeps the steps that succeed, the checked change refuses the whole event.
TEST(CheckedApply, ARefusedEventReturnsItsErrorAndChangesNothing) {
  // Member (9, 1) names class group 9, which the history never adds. Going through the memento
  // puts it in place without the change methods.
  SchoolMemento with_dangling_member = built_by_replay().to_memento();
  with_dangling_member.simultaneous_groups[0].members.push_back(requirement_member(9, 1));
  const SchoolUnderTest base = built_by_replay();
  struct Case {
    const char* what;
    SchoolUnderTest school;
    SchoolEvent event;
    DomainError::Kind error;
  };
  // Several events are valid up to one late step, so a change made too early would show. Subject 8
  // has a free id and name and fails only on "mat", the code of subject 1. The first pin is good
  // and block 9 is missing. The pattern 2 + 1 fits the three weekly slots of the group's members
  // and fails only at the dangling one.
  const std::vector<Case> cases = {
      {"one change method", base, {SubjectRenamed{subject_id(9), "Gone"}}, SubjectNotFound},
      {"created subject with a taken code",
       base,
       {SubjectCreated{subject_id(8), "Physics", "mat", SubjectColor{7, 7, 7}, kDepartment}},
       DuplicatedSubjectCode},
      {"created subject with an unknown department",
       base,
       {SubjectCreated{subject_id(8), "Physics", "phy", std::nullopt, test_id(0x70, 9)}},
       DepartmentNotFound},
      {"created activity without weekly hours",
       base,
       {ComplementaryActivityCreated{
           test_id(0x73, 8), "Choir", std::nullopt, std::nullopt, 0, true, {}, false, false}},
       InvalidComplementaryWeeklyHours},
      {"created activity with an unknown teacher",
       base,
       {ComplementaryActivityCreated{
           test_id(0x73, 8), "Choir", "cor", std::nullopt, 2, false, {teacher_id(9)}, true, true}},
       TeacherNotFound},
      {"pins with one refused",
       base,
       {RosterSlotsPinned{{RosterPin::session(class_group_id(1), subject_id(1), week_slot(4)),
                           RosterPin::elective_block_slot(block_id(9), week_slot(4))}}},
       ElectiveBlockNotFound},
      {"legacy on-call total of an unknown teacher",
       base,
       {TeacherWeeklyOnCallSet{teacher_id(9), 3}},
       TeacherNotFound},
      {"copied day without its ids",
       base,
       {DayTimeSlotsCopied{Monday, {Saturday}, {}}},
       TimeSlotNotFound},
      {"pattern that stops part-way",
       School::from_memento(with_dangling_member),
       {SimultaneousGroupPatternSet{group_id(1), BlockPattern::fixed_blocks({2, 1})}},
       ClassGroupNotFound},
  };
  for (const Case& c : cases) {
    SchoolUnderTest school = c.school;
    EXPECT_EQ(error_kind(school.apply_checked(c.event)), c.error) << c.what;
    EXPECT_EQ(school, c.school) << c.what;
  }
}

TEST(CheckedApply, AnEventOfSeveralStepsMakesEveryStep) {
  SchoolUnderTest school = built_by_replay();
  // The history leaves one pin behind, equal to the first pin below, so it is cleared for the
  // event to place both.
  ASSERT_TRUE(school.apply_checked({RosterPinsCleared{}}));
  const RosterPin first = RosterPin::elective_block_slot(block_id(1), week_slot(3));
  const RosterPin second = RosterPin::session(class_group_id(1), subject_id(1), week_slot(4));
  ASSERT_TRUE(school.apply_checked({RosterSlotsPinned{{first, second}}}));
  // The pins come back in the school's order, not in the order the event lists them.
  EXPECT_EQ(school.roster_pins(), (std::vector{second, first}));
  ASSERT_TRUE(school.apply_checked({TeacherWeeklyOnCallSet{teacher_id(1), 4}}));
  // The weekly total has no turn of its own, so it is read under the turn id derived from the
  // school's id.
  const EntityId legacy = legacy_on_call_turn_id(kSchool);
  EXPECT_EQ(school.find_teacher(teacher_id(1))->on_call_by_turn.at(legacy), 4);
}

// The ids a change draws, counted by an id supplier that never runs out.
struct CountingIds {
  std::size_t drawn = 0;
  IdSupplier supplier() {
    // The supplier keeps a pointer to this object, which must outlive it. Counting comes before
    // use, so the first id is number 1.
    return [this]() -> std::optional<EntityId> { return test_id(0x46, ++drawn); };
  }
};

TEST(NewIdCounts, MatchTheIdsTheTimeSlotChangesDraw) {
  const SchoolUnderTest base = built_by_replay();
  struct DaysCase {
    const char* what;
    std::vector<DayOfWeek> days;
    TimeOfDay start;
    TimeOfDay end;
    std::int32_t on_call;
  };
  const std::vector<DaysCase> to_days = {
      {"free days, one listed twice", {Saturday, Sunday, Saturday}, hm(8, 0), hm(9, 0), 0},
      {"a day that overlaps", {Monday, Saturday}, hm(9, 30), hm(10, 30), 0},
      {"refused times", {Saturday}, hm(9, 0), hm(8, 0), 0},
      {"refused on-call count", {Saturday}, hm(8, 0), hm(9, 0), -1},
      {"no days", {}, hm(8, 0), hm(9, 0), 0},
  };
  for (const DaysCase& c : to_days) {
    SchoolUnderTest school = base;
    CountingIds ids;
    (void)school.add_time_slot_to_days(c.days, c.start, c.end, c.on_call, SlotKind::Class,
                                       ids.supplier());
    EXPECT_EQ(base.time_slot_to_days_id_count(c.days, c.start, c.end, c.on_call), ids.drawn)
        << c.what;
  }
  const std::vector<std::pair<DayOfWeek, std::vector<DayOfWeek>>> copies = {
      {Monday, {Saturday, Monday, Sunday}}, {Monday, {Monday}}, {Sunday, {Saturday}}};
  for (const auto& [from, to] : copies) {
    SchoolUnderTest school = base;
    CountingIds ids;
    (void)school.copy_day_time_slots(from, to, ids.supplier());
    EXPECT_EQ(base.day_time_slots_copy_id_count(from, to), ids.drawn) << to.size();
  }
  // Equal counts would also hold if both were zero throughout. Monday has three slots and Saturday
  // none, so this copy must need ids.
  EXPECT_GT(base.day_time_slots_copy_id_count(Monday, {Saturday}), 0u);
}

}  // namespace
}  // namespace tessaryn::domain
