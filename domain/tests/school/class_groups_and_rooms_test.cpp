/*
 * Exercises changes to class groups, their subject requirements, teacher assignments and rooms,
 * looking at which check answers first and what a change does to the rest of the school. The table
 * tests hand their cases to expect_cases, which runs each change on a fresh copy of the fixture's
 * school. The other tests apply changes in sequence to school_ itself and then read back the
 * affected parts. A refused change is expected to leave the school equal to what it was before.
 */
#include <gtest/gtest.h>

#include <functional>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/result_kind.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// Room ids share one tag and differ by number, so room(9) names a room that the fixture never
// adds.
EntityId room(std::uint16_t n) { return test_id(0x72, n); }

// Six class slots a day on five days and five breaks (30 class slots); subjects 1-3,
// teachers 1-3, class group 1 ("1a", 26 students) taking subject 1 three times a week, rooms
// 1 (25 seats), 2 (30 seats, for subject 2) and 3 (40 seats).
class ClassGroupsTest : public testing::Test {
 protected:
  ClassGroupsTest() : school_(school_with_week(5, 6)) {
    // The breaks bring the week to 35 slots, of which 30 hold classes. This lets the test with 31
    // lessons tell the two counts apart.
    for (const DayOfWeek day : {Monday, Tuesday, Wednesday, Thursday, Friday}) {
      put_time_slot(school_, slot_id(day, 10), day, 20, SlotKind::Break);
    }
    for (const std::uint16_t n : {1, 2, 3}) {
      // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
      // constructor does not allow.
      EXPECT_TRUE(school_.add_subject(subject_id(n), "Subject " + std::to_string(n)));
      EXPECT_TRUE(school_.add_teacher(teacher_id(n), std::to_string(n), "Teacher"));
    }
    EXPECT_TRUE(school_.add_class_group(class_group_id(1), "1a", 26));
    // The requirement refers to subject 1 and to the class group, so both are added before it.
    EXPECT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 3));
    // With 25 seats this room is one short of the 26 students in class group 1.
    EXPECT_TRUE(school_.add_room(room(1), "Small", 25, {}));
    EXPECT_TRUE(school_.add_room(room(2), "Lab", 30, {subject_id(2)}));
    EXPECT_TRUE(school_.add_room(room(3), "Big", 40, {}));
  }

  // Each case holds a label for the failure message, the change to run and the expected error,
  // where nullopt means the change must succeed.
  void expect_cases(
      const std::vector<std::tuple<const char*, std::function<DomainResult(SchoolUnderTest&)>,
                                   std::optional<Kind>>>& cases) {
    for (const auto& [what, change, expected] : cases) {
      // A new copy for each case keeps a successful change from affecting the cases after it.
      SchoolUnderTest school = school_;
      EXPECT_EQ(error_kind(change(school)), expected) << what;
      // Comparing whole schools catches a change that was partly applied before its error was
      // returned.
      if (expected) {
        EXPECT_EQ(school, school_) << what;
      }
    }
  }

  SchoolUnderTest school_;
};

// Several cases break two rules at once, so the reported kind tells which check runs first. Size 0
// with the taken name "1A" reports the size, and renaming a missing group to a taken name reports
// the name. The sizes 1 and 100 pass the size check while 0 and 101 do not. A group may take its
// own name in another case, because it is not compared with itself.
TEST_F(ClassGroupsTest, ClassGroupChecksInOrder) {
  const EntityId missing = class_group_id(9);
  expect_cases({
      {"size before name",
       [](SchoolUnderTest& s) { return s.add_class_group(class_group_id(2), "1A", 0); },
       Kind::InvalidNumberOfStudents},
      {"101 students",
       [](SchoolUnderTest& s) { return s.add_class_group(class_group_id(2), "2a", 101); },
       Kind::InvalidNumberOfStudents},
      {"name folds ASCII case",
       [](SchoolUnderTest& s) { return s.add_class_group(class_group_id(2), "1A", 100); },
       Kind::DuplicatedClassGroupName},
      {"1 student",
       [](SchoolUnderTest& s) { return s.add_class_group(class_group_id(2), "2a", 1); },
       std::nullopt},
      {"rename to own name",
       [](SchoolUnderTest& s) { return s.rename_class_group(class_group_id(1), "1A"); },
       std::nullopt},
      {"rename missing to taken",
       [&](SchoolUnderTest& s) { return s.rename_class_group(missing, "1A"); },
       Kind::DuplicatedClassGroupName},
      {"rename missing", [&](SchoolUnderTest& s) { return s.rename_class_group(missing, "2b"); },
       Kind::ClassGroupNotFound},
      {"size of missing", [&](SchoolUnderTest& s) { return s.set_class_group_size(missing, 20); },
       Kind::ClassGroupNotFound},
      {"room of missing group",
       [&](SchoolUnderTest& s) { return s.set_class_group_preferred_room(missing, room(9)); },
       Kind::ClassGroupNotFound},
      {"missing room",
       [](SchoolUnderTest& s) {
         // The class group exists here, so the missing room is what is reported. In the case
         // before, both were missing and the group came first.
         return s.set_class_group_preferred_room(class_group_id(1), room(9));
       },
       Kind::RoomNotFound},
      {"subject-specific before size",
       [](SchoolUnderTest& s) {
         // Room 2 has 30 seats, enough for 26 students, so the refusal comes from its subject list
         // alone.
         return s.set_class_group_preferred_room(class_group_id(1), room(2));
       },
       Kind::PreferredRoomSubjectSpecific},
      {"too small",
       [](SchoolUnderTest& s) {
         // Room 1 has no subject list, which leaves its 25 seats as the reason.
         return s.set_class_group_preferred_room(class_group_id(1), room(1));
       },
       Kind::PreferredRoomTooSmall},
      {"remove missing", [&](SchoolUnderTest& s) { return s.remove_class_group(missing); },
       Kind::ClassGroupNotFound},
  });
}

TEST_F(ClassGroupsTest, PreferredRoomIsNotReexamined) {
  ASSERT_TRUE(school_.set_class_group_preferred_room(class_group_id(1), room(3)));
  // The new capacity of 20 is below the group's 26 students, yet the preference stays: the fit is
  // tested when the preference is set, not when the room changes later.
  ASSERT_TRUE(school_.set_room_capacity(room(3), 20));
  EXPECT_EQ(school_.find_class_group(class_group_id(1))->preferred_room_id, room(3));
  // Removing the room does clear the preference, so no group is left pointing at a room that is
  // gone.
  ASSERT_TRUE(school_.remove_room(room(3)));
  EXPECT_EQ(school_.find_class_group(class_group_id(1))->preferred_room_id, std::nullopt);
}

TEST_F(ClassGroupsTest, RequirementChecksInOrder) {
  // Elective block 1 does not exist, so this group is refused. The cases below therefore run
  // without a simultaneous group that could lock a requirement.
  ASSERT_TRUE(school_
                  .add_simultaneous_group(group_id(1), "Languages",
                                          {requirement_member(1, 1), block_member(1)})
                  .error() == DomainError(Kind::ElectiveBlockNotFound));
  expect_cases({
      {"subject before class group",
       [](SchoolUnderTest& s) {
         // Subject and class group are both missing, and the subject is reported.
         return s.assign_weekly_subject_requirement(class_group_id(9), subject_id(9), 3);
       },
       Kind::SubjectNotFound},
      {"capacity counts class slots only",
       [](SchoolUnderTest& s) {
         // Class group 9 is missing too, so the capacity check comes before the lookup of the
         // group. 31 lessons would fit the 35 slots but not the 30 class slots.
         return s.assign_weekly_subject_requirement(class_group_id(9), subject_id(1), 31);
       },
       Kind::WeeklySlotsExceedScheduleCapacity},
      {"30 fit",
       [](SchoolUnderTest& s) {
         // The group already has 3 lessons of subject 1, which would make 33 in total. It passes
         // because the limit applies to the single requirement and not to the sum over the group.
         return s.assign_weekly_subject_requirement(class_group_id(1), subject_id(2), 30);
       },
       std::nullopt},
      {"missing class group",
       [](SchoolUnderTest& s) {
         return s.assign_weekly_subject_requirement(class_group_id(9), subject_id(1), 3);
       },
       Kind::ClassGroupNotFound},
      {"remove for missing class group",
       [](SchoolUnderTest& s) {
         // A missing class group is an error for removal, whereas a requirement the group does not
         // have, as in the next case, counts as success.
         return s.remove_weekly_subject_requirement(class_group_id(9), subject_id(1));
       },
       Kind::ClassGroupNotFound},
      {"remove absent requirement",
       [](SchoolUnderTest& s) {
         return s.remove_weekly_subject_requirement(class_group_id(1), subject_id(3));
       },
       std::nullopt},
  });

  // A school without any slots has no capacity to compare with, so even 50 weekly lessons are
  // accepted. Requirements can thus be entered before the week is laid out.
  SchoolUnderTest empty_week(test_id(0x01, 2), "No slots");
  ASSERT_TRUE(empty_week.add_subject(subject_id(1), "Maths"));
  ASSERT_TRUE(empty_week.add_class_group(class_group_id(1), "1a", 20));
  EXPECT_TRUE(empty_week.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 50));
}

TEST_F(ClassGroupsTest, ReassigningResetsThePatternAndRespectsTheLock) {
  ASSERT_TRUE(school_.add_class_group(class_group_id(2), "1b", 20));
  // A second requirement makes the order visible: subject 1 must still be at index 0 after it is
  // assigned again.
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(2), 4));
  ASSERT_TRUE(
      school_.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1)));
  // The pattern differs from the default, so the reset below can be noticed.
  ASSERT_TRUE(school_.set_subject_requirement_block_pattern(class_group_id(1), subject_id(1),
                                                            BlockPattern::fixed_blocks({2, 1})));
  // The weekly count stays at 3, and the pattern goes back to the default all the same, while the
  // teacher is kept.
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 3));
  const auto& requirements =
      school_.find_class_group(class_group_id(1))->weekly_subject_requirements;
  EXPECT_EQ(requirements[0].subject_id, subject_id(1));
  EXPECT_EQ(requirements[0].block_pattern, school_.default_block_pattern(3));
  EXPECT_EQ(requirements[0].teacher_id, teacher_id(1));

  // Class group 2 gets the same 3 weekly lessons, so both members of the simultaneous group have
  // equal counts.
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(2), subject_id(1), 3));
  ASSERT_TRUE(school_.add_simultaneous_group(group_id(1), "Languages",
                                             {requirement_member(1, 1), requirement_member(2, 1)}));
  const SchoolUnderTest before = school_;
  // Going from 3 to 2 would make the members' counts differ. The error carries the name of the
  // locking group, which is why the whole error is compared and not just its kind.
  const DomainResult locked =
      school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 2);
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error(), DomainError::requirement_locked_by_simultaneous_group("Languages"));
  EXPECT_EQ(school_, before);
  // The lock guards the count, so assigning the unchanged 3 is still allowed.
  EXPECT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 3));
}

TEST_F(ClassGroupsTest, TeacherAssignmentChecksInOrder) {
  // Subject 1 starts with teacher 1 and co-teacher 2, and subject 2 with no teacher. Subject 3 is
  // not required in the group. The cases below rely on these three states.
  ASSERT_TRUE(
      school_.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1)));
  ASSERT_TRUE(
      school_.assign_co_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(2)));
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(2), 2));
  expect_cases({
      {"teacher first",
       [](SchoolUnderTest& s) {
         // All three ids are missing and the teacher is reported. The next two cases repair one id
         // at a time to reach the following check.
         return s.assign_teacher_to_class_group(class_group_id(9), subject_id(9), teacher_id(9));
       },
       Kind::TeacherNotFound},
      {"class group",
       [](SchoolUnderTest& s) {
         return s.assign_teacher_to_class_group(class_group_id(9), subject_id(1), teacher_id(1));
       },
       Kind::ClassGroupNotFound},
      {"requirement",
       [](SchoolUnderTest& s) {
         return s.assign_teacher_to_class_group(class_group_id(1), subject_id(3), teacher_id(1));
       },
       Kind::SubjectNotRequiredInClassGroup},
      {"co-teacher without teacher",
       [](SchoolUnderTest& s) {
         // Subject 2 has no teacher yet, and a co-teacher cannot stand alone.
         return s.assign_co_teacher_to_class_group(class_group_id(1), subject_id(2), teacher_id(2));
       },
       Kind::CoTeacherRequiresPrimaryTeacher},
      {"co-teacher is the teacher",
       [](SchoolUnderTest& s) {
         // One person cannot hold both places of a requirement. This case and the next reach the
         // same error from either side.
         return s.assign_co_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1));
       },
       Kind::CoTeacherSameAsPrimary},
      {"teacher is the co-teacher",
       [](SchoolUnderTest& s) {
         return s.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(2));
       },
       Kind::CoTeacherSameAsPrimary},
      {"remove teacher: missing teacher first",
       [](SchoolUnderTest& s) {
         // The class group is missing as well, so the teacher is looked up first here too.
         return s.remove_teacher_from_class_group(class_group_id(9), teacher_id(9));
       },
       Kind::TeacherNotFound},
      {"remove co-teacher: requirement",
       [](SchoolUnderTest& s) {
         return s.remove_co_teacher_from_class_group(class_group_id(1), subject_id(3));
       },
       Kind::SubjectNotRequiredInClassGroup},
      {"remove from subject: class group",
       [](SchoolUnderTest& s) {
         return s.remove_teacher_from_class_group_subject(class_group_id(9), subject_id(1));
       },
       Kind::ClassGroupNotFound},
  });
}

// Teacher 1 holds a different place in each requirement, teacher of subject 1 and co-teacher of
// subject 2, so that one removal has to deal with both.
TEST_F(ClassGroupsTest, RemovingATeacherFromAClassGroup) {
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(2), 2));
  ASSERT_TRUE(
      school_.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1)));
  ASSERT_TRUE(
      school_.assign_co_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(2)));
  ASSERT_TRUE(
      school_.assign_teacher_to_class_group(class_group_id(1), subject_id(2), teacher_id(3)));
  ASSERT_TRUE(
      school_.assign_co_teacher_to_class_group(class_group_id(1), subject_id(2), teacher_id(1)));
  ASSERT_TRUE(school_.remove_teacher_from_class_group(class_group_id(1), teacher_id(1)));
  const auto& requirements =
      school_.find_class_group(class_group_id(1))->weekly_subject_requirements;
  EXPECT_EQ(requirements[0].teacher_id, std::nullopt);
  // Co-teacher 2 goes as well although teacher 1 was the one removed, since a co-teacher needs a
  // teacher beside whom to stand.
  EXPECT_EQ(requirements[0].co_teacher_id, std::nullopt);
  // Teacher 3 is untouched; in this requirement just the co-teacher place is emptied.
  EXPECT_EQ(requirements[1].teacher_id, teacher_id(3));
  EXPECT_EQ(requirements[1].co_teacher_id, std::nullopt);
}

TEST_F(ClassGroupsTest, ClearAssignmentsClearsRequirementsAndElectives) {
  ASSERT_TRUE(
      school_.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1)));
  ASSERT_TRUE(
      school_.assign_co_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(2)));
  // The block's subject has both a teacher and a co-teacher, so the clearing has to reach both
  // places in elective blocks too.
  ASSERT_TRUE(school_.add_elective_block(block_id(1), "Band",
                                         {{subject_id(3), teacher_id(3), teacher_id(2)}},
                                         {class_group_id(1)}, 2));
  school_.clear_class_assignments();
  const WeeklySubjectRequirement& requirement =
      school_.find_class_group(class_group_id(1))->weekly_subject_requirements[0];
  EXPECT_EQ(requirement.teacher_id, std::nullopt);
  EXPECT_EQ(requirement.co_teacher_id, std::nullopt);
  // The subject stays in the block; the assignment loses its people and nothing else.
  EXPECT_EQ(school_.find_elective_block(block_id(1))->subject_assignments[0],
            (ElectiveSubjectAssignment{subject_id(3), std::nullopt, std::nullopt}));
}

TEST_F(ClassGroupsTest, RemovalCascades) {
  ASSERT_TRUE(school_.add_class_group(class_group_id(2), "1b", 20));
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(2), subject_id(2), 3));
  // Block 1 has class group 1 as its sole participant and block 2 has both groups. Removing group
  // 1 must delete the first and shrink the second.
  ASSERT_TRUE(school_.add_elective_block(block_id(1), "Only 1a", {{subject_id(3), {}, {}}},
                                         {class_group_id(1)}, 3));
  ASSERT_TRUE(school_.add_elective_block(block_id(2), "Both", {{subject_id(3), {}, {}}},
                                         {class_group_id(1), class_group_id(2)}, 1));
  // Both members have 3 weekly lessons. One belongs to group 1 through block 1, the other to group
  // 2, which remains.
  ASSERT_TRUE(school_.add_simultaneous_group(group_id(1), "Sim",
                                             {block_member(1), requirement_member(2, 2)}));
  ASSERT_TRUE(school_.add_follows_group(group_id(2), "Follows", block_member(1),
                                        requirement_member(1, 1), false));
  ASSERT_TRUE(school_.block_class_group_slot(class_group_id(1), slot_id(Monday, 0)));
  // The same slot is blocked for group 2 as a control: its entry must outlive the removal of group
  // 1.
  ASSERT_TRUE(school_.block_class_group_slot(class_group_id(2), slot_id(Monday, 0)));
  // The pin belongs to block 1, so it has to disappear together with the block. Tuesday keeps it
  // away from the Monday slot blocked for group 1.
  ASSERT_TRUE(
      school_.pin_roster_slot(RosterPin::elective_block_slot(block_id(1), slot_id(Tuesday, 0))));

  // One call sets off the whole chain: the group's requirement and block 1 go, and then whatever
  // refers to either of them.
  ASSERT_TRUE(school_.remove_class_group(class_group_id(1)));

  EXPECT_EQ(school_.find_elective_block(block_id(1)), nullptr);
  EXPECT_EQ(school_.find_elective_block(block_id(2))->participating_class_group_ids,
            std::set{class_group_id(2)});
  EXPECT_EQ(school_.class_group_slot_blocks(),
            (std::vector<ClassGroupSlotBlock>{{class_group_id(2), slot_id(Monday, 0)}}));
  // The requirement of group 2 still exists, but a simultaneous group is not kept with a single
  // member.
  EXPECT_TRUE(school_.simultaneous_groups().empty());
  EXPECT_TRUE(school_.follows_groups().empty());
  EXPECT_TRUE(school_.roster_pins().empty());
}

TEST_F(ClassGroupsTest, CopyAssignments) {
  ASSERT_TRUE(school_.add_class_group(class_group_id(2), "1b", 20));
  ASSERT_TRUE(school_.add_class_group(class_group_id(3), "1c", 20));
  ASSERT_TRUE(
      school_.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1)));
  // Group 2 has a requirement of its own, with a pin on it. The copy replaces the requirement,
  // which leaves the pin without an owner.
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(2), subject_id(2), 2));
  ASSERT_TRUE(school_.pin_roster_slot(
      RosterPin::session(class_group_id(2), subject_id(2), slot_id(Monday, 0))));
  ASSERT_TRUE(school_.add_elective_block(block_id(1), "A", {{subject_id(3), {}, {}}},
                                         {class_group_id(1)}, 1));
  // Group 3 is already in block 2, so the copy must cope with a target that takes part in a block
  // of the source.
  ASSERT_TRUE(school_.add_elective_block(block_id(2), "B", {{subject_id(2), {}, {}}},
                                         {class_group_id(1), class_group_id(3)}, 1));

  const SchoolUnderTest before = school_;
  EXPECT_EQ(error_kind(school_.copy_class_group_assignments(class_group_id(9), {})),
            Kind::ClassGroupNotFound);
  // The valid target comes before the missing one. The comparison below would show if group 2 had
  // been changed before group 9 was found missing.
  EXPECT_EQ(error_kind(school_.copy_class_group_assignments(
                class_group_id(1), {class_group_id(2), class_group_id(9)})),
            Kind::ClassGroupNotFound);
  EXPECT_EQ(school_, before);

  // The source is among its own targets, which is accepted and leaves its assignments in place.
  ASSERT_TRUE(school_.copy_class_group_assignments(
      class_group_id(1), {class_group_id(1), class_group_id(2), class_group_id(3)}));
  // Requirements are replaced and not merged: subject 2 is gone from group 2, which now has the 3
  // lessons of subject 1 with teacher 1.
  EXPECT_EQ(school_.find_class_group(class_group_id(2))->weekly_subject_requirements,
            school_.find_class_group(class_group_id(1))->weekly_subject_requirements);
  EXPECT_EQ(school_.find_class_group(class_group_id(2))->name, "1b");
  EXPECT_TRUE(school_.roster_pins().empty());
  // The targets also join the elective blocks of the source, while the source stays in them.
  EXPECT_EQ(school_.find_elective_block(block_id(1))->participating_class_group_ids,
            (std::set{class_group_id(1), class_group_id(2), class_group_id(3)}));
  EXPECT_EQ(school_.find_elective_block(block_id(2))->participating_class_group_ids,
            (std::set{class_group_id(1), class_group_id(2), class_group_id(3)}));
}

TEST_F(ClassGroupsTest, CopyAssignmentsMeetsTheSimultaneousLock) {
  ASSERT_TRUE(school_.add_class_group(class_group_id(2), "1b", 20));
  ASSERT_TRUE(school_.add_class_group(class_group_id(3), "1c", 20));
  // Groups 2 and 3 have 2 weekly lessons of subject 1, whereas the source, group 1, has 3.
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(2), subject_id(1), 2));
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(3), subject_id(1), 2));
  ASSERT_TRUE(school_.add_simultaneous_group(group_id(1), "Languages",
                                             {requirement_member(2, 1), requirement_member(3, 1)}));
  const SchoolUnderTest before = school_;
  // The copy would raise group 2 to 3 lessons while group 3 stays at 2, so it meets the same lock
  // as a direct assignment.
  const DomainResult copied =
      school_.copy_class_group_assignments(class_group_id(1), {class_group_id(2)});
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), DomainError::requirement_locked_by_simultaneous_group("Languages"));
  EXPECT_EQ(school_, before);

  // With equal weekly slots the copy passes and the group keeps its members.
  ASSERT_TRUE(school_.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 2));
  ASSERT_TRUE(school_.copy_class_group_assignments(class_group_id(1), {class_group_id(2)}));
  EXPECT_EQ(school_.find_simultaneous_group(group_id(1))->members.size(), 2u);
}

// As with class groups, cases that break two rules show the order: capacity 0 comes before the
// taken name "small", and capacity -1 before the missing room 9. A duplicate name is also reported
// when the id itself is taken, and when the room to rename does not exist. For the subject list
// the room is looked up before the subjects.
TEST_F(ClassGroupsTest, RoomChecksInOrder) {
  expect_cases({
      {"capacity before name",
       [](SchoolUnderTest& s) { return s.add_room(room(4), "small", 0, {}); },
       Kind::InvalidRoomCapacity},
      {"name folds ASCII case",
       [](SchoolUnderTest& s) { return s.add_room(room(4), "SMALL", 10, {}); },
       Kind::DuplicatedRoomName},
      {"same id counts too",
       [](SchoolUnderTest& s) { return s.add_room(room(1), "small", 10, {}); },
       Kind::DuplicatedRoomName},
      {"unknown subject",
       [](SchoolUnderTest& s) { return s.add_room(room(4), "New", 10, {subject_id(9)}); },
       Kind::SubjectNotFound},
      {"rename missing to taken", [](SchoolUnderTest& s) { return s.rename_room(room(9), "lab"); },
       Kind::DuplicatedRoomName},
      {"rename missing", [](SchoolUnderTest& s) { return s.rename_room(room(9), "New"); },
       Kind::RoomNotFound},
      {"capacity first", [](SchoolUnderTest& s) { return s.set_room_capacity(room(9), -1); },
       Kind::InvalidRoomCapacity},
      {"capacity of missing", [](SchoolUnderTest& s) { return s.set_room_capacity(room(9), 1); },
       Kind::RoomNotFound},
      {"subjects: room first",
       [](SchoolUnderTest& s) { return s.set_room_subjects(room(9), {subject_id(9)}); },
       Kind::RoomNotFound},
      {"subjects: unknown subject",
       [](SchoolUnderTest& s) { return s.set_room_subjects(room(1), {subject_id(9)}); },
       Kind::SubjectNotFound},
      {"remove missing", [](SchoolUnderTest& s) { return s.remove_room(room(9)); },
       Kind::RoomNotFound},
  });
  // The repeated subject 1 is not an error; it collapses into a single entry of the stored set.
  ASSERT_TRUE(
      school_.add_room(room(4), "Studio", 10, {subject_id(1), subject_id(1), subject_id(2)}));
  EXPECT_EQ(school_.find_room(room(4))->subject_ids, (std::set{subject_id(1), subject_id(2)}));
  // An empty list replaces the old set, which turns the room back into one without assigned
  // subjects.
  ASSERT_TRUE(school_.set_room_subjects(room(4), {}));
  EXPECT_TRUE(school_.find_room(room(4))->subject_ids.empty());
}

}  // namespace
}  // namespace tessaryn::domain
