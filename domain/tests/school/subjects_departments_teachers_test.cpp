/*
 * Tests the change methods for subjects, departments, teachers and the time slots a teacher wants
 * to avoid. Tables of cases fix which error wins when an input breaks several rules, and
 * expect_cases runs each one on its own copy of a base school and checks that a refusal changes
 * nothing. Separate tests then cover successful changes, such as trimmed text and default codes,
 * and the removals, which must also clean up whatever still refers to the removed entity.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/result_kind.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// The tags 0x70 and up lie outside those of the shared builders, so these ids cannot clash with
// them. The second department is not added to the base school and serves as the missing one.
const EntityId kDepartment = test_id(0x70, 1);
const EntityId kOtherDepartment = test_id(0x70, 2);
const EntityId kTurn = test_id(0x71, 1);

// One change to try, with the error it should give. An empty expected value means the change must
// be accepted, and the text names the case when a check fails.
struct CheckCase {
  const char* what;
  // Many cases capture local ids by reference. That works because expect_cases runs them before
  // the test's locals go out of scope.
  std::function<DomainResult(SchoolUnderTest&)> change;
  std::optional<Kind> expected;
};

// Runs each case on a fresh copy of the school; a refused change must leave it as it was.
void expect_cases(const SchoolUnderTest& base, const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    // The copy keeps cases independent, so an accepted change cannot affect the next one.
    SchoolUnderTest school = base;
    EXPECT_EQ(error_kind(c.change(school)), c.expected) << c.what;
    // Accepted changes are not compared with the base, because they may well alter the school; the
    // table checks only that they succeed.
    if (c.expected) {
      EXPECT_EQ(school, base) << c.what;
    }
  }
}

// Subjects 1 ("Maths") and 2 ("Física"), a department, teachers 1 (id card "111") and 2
// ("222"), a turn and one time slot.
SchoolUnderTest base_school() {
  // The school is built with the real change methods, so names, codes and id cards follow the
  // usual rules. EXPECT is used because the ASSERT macros return without a value and do not
  // compile in a function that returns one.
  SchoolUnderTest school(test_id(0x01, 1), "School");
  EXPECT_TRUE(school.add_subject(subject_id(1), "Maths"));
  EXPECT_TRUE(school.add_subject(subject_id(2), "Física"));
  EXPECT_TRUE(school.add_department(kDepartment, "Sciences"));
  EXPECT_TRUE(school.add_teacher(teacher_id(1), "111", "Ana"));
  EXPECT_TRUE(school.add_teacher(teacher_id(2), "222", "Luis"));
  EXPECT_TRUE(school.add_turn(kTurn, "Morning"));
  // The slot is placed directly with the builder, at 08:00 on Monday, and is the only one in this
  // school.
  put_time_slot(school, slot_id(Monday, 0), Monday, 8);
  return school;
}

// Name checks come before id checks, and a code is checked for form, then for being taken, then
// for its subject. Case folding covers ASCII letters only: FÍSICA differs from Física because Í is
// not folded to í, while FíSICA matches it. The code MATH is already taken because subject 1
// received it by default from the name Maths.
TEST(SubjectChanges, ChecksInOrder) {
  // An id that is not in the school lets a case break two rules at once, so the reported error
  // shows which rule is checked first.
  const EntityId missing = subject_id(9);
  expect_cases(
      base_school(),
      {
          {"name folds ASCII case before the id test",
           [](SchoolUnderTest& s) { return s.add_subject(subject_id(1), "MATHS"); },
           Kind::DuplicatedSubjectName},
          {"existing id", [](SchoolUnderTest& s) { return s.add_subject(subject_id(1), "Art"); },
           Kind::DuplicatedSubject},
          {"accented letters do not fold",
           [](SchoolUnderTest& s) { return s.add_subject(subject_id(3), "FÍSICA"); }, std::nullopt},
          {"ASCII letters around them do",
           [](SchoolUnderTest& s) { return s.add_subject(subject_id(3), "FíSICA"); },
           Kind::DuplicatedSubjectName},
          {"rename to own name in other case",
           [](SchoolUnderTest& s) { return s.rename_subject(subject_id(1), "maths"); },
           std::nullopt},
          {"rename missing to a taken name",
           [&](SchoolUnderTest& s) { return s.rename_subject(missing, "Maths"); },
           Kind::DuplicatedSubjectName},
          {"rename missing", [&](SchoolUnderTest& s) { return s.rename_subject(missing, "Art"); },
           Kind::SubjectNotFound},
          {"bad code first", [&](SchoolUnderTest& s) { return s.set_subject_code(missing, "M4T"); },
           Kind::InvalidSubjectCode},
          {"code of another subject before the id test",
           [&](SchoolUnderTest& s) { return s.set_subject_code(missing, "MATH"); },
           Kind::DuplicatedSubjectCode},
          {"own code again",
           [](SchoolUnderTest& s) { return s.set_subject_code(subject_id(1), "math"); },
           std::nullopt},
          {"code for a missing subject",
           [&](SchoolUnderTest& s) { return s.set_subject_code(missing, "ART"); },
           Kind::SubjectNotFound},
          {"colour for a missing subject",
           [&](SchoolUnderTest& s) {
             // The change has nothing else to fail on here, so the lookup of the subject decides
             // the result.
             return s.set_subject_color(missing, {1, 2, 3});
           },
           Kind::SubjectNotFound},
          {"missing department before missing subject",
           [&](SchoolUnderTest& s) { return s.set_subject_department(missing, kOtherDepartment); },
           Kind::DepartmentNotFound},
          {"department of a missing subject",
           [&](SchoolUnderTest& s) { return s.set_subject_department(missing, kDepartment); },
           Kind::SubjectNotFound},
          {"remove missing", [&](SchoolUnderTest& s) { return s.remove_subject(missing); },
           Kind::SubjectNotFound},
      });
}

// The default code comes from the name, so Mathematics gives MATH. Mathematics II would give the
// same letters, but codes must be unique, so it has to receive another one; its colour must differ
// from the first as well.
TEST(SubjectChanges, NewSubjectsGetDefaultColourAndCode) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  ASSERT_TRUE(school.add_subject(subject_id(1), "Mathematics"));
  ASSERT_TRUE(school.add_subject(subject_id(2), "Mathematics II"));
  const Subject& first = *school.find_subject(subject_id(1));
  const Subject& second = *school.find_subject(subject_id(2));
  EXPECT_EQ(color_to_hex(first.color), "#2f4ea8");
  EXPECT_EQ(first.code, "MATH");
  EXPECT_NE(second.code, "MATH");
  EXPECT_NE(second.color, first.color);
  EXPECT_EQ(first.department_id, std::nullopt);

  // A code is trimmed and put in capitals before it is stored, and three letters are enough.
  ASSERT_TRUE(school.set_subject_code(subject_id(2), "  mat "));
  EXPECT_EQ(school.find_subject(subject_id(2))->code, "MAT");
}

TEST(SubjectChanges, DepartmentIsSetAndCleared) {
  SchoolUnderTest school = base_school();
  ASSERT_TRUE(school.set_subject_department(subject_id(1), kDepartment));
  EXPECT_EQ(school.find_subject(subject_id(1))->department_id, kDepartment);
  // An empty value clears the department and is accepted like any other change.
  ASSERT_TRUE(school.set_subject_department(subject_id(1), std::nullopt));
  EXPECT_EQ(school.find_subject(subject_id(1))->department_id, std::nullopt);
}

// Removing a subject must reach whatever depends on it, in several steps: the subject's
// requirements go, then blocks left without subjects, then the groups and pins that relied on
// either. Subject 2 appears in nearly every place as well, to show that unrelated entries survive.
TEST(SubjectChanges, RemovalCascades) {
  // Thirty slots a week leave ample room for the requirements and blocks added below.
  SchoolUnderTest school = school_with_week(5, 6);
  for (const std::uint16_t n : {1, 2}) {
    ASSERT_TRUE(school.add_subject(subject_id(n), "Subject " + std::to_string(n)));
    ASSERT_TRUE(school.add_class_group(class_group_id(n), "Group " + std::to_string(n), 20));
  }
  ASSERT_TRUE(school.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 3));
  ASSERT_TRUE(school.assign_weekly_subject_requirement(class_group_id(1), subject_id(2), 3));
  ASSERT_TRUE(school.assign_weekly_subject_requirement(class_group_id(2), subject_id(2), 3));
  // Block 1 has only subject 1; block 2 keeps subject 2.
  ASSERT_TRUE(school.add_elective_block(block_id(1), "Only one", {{subject_id(1), {}, {}}},
                                        {class_group_id(2)}, 3));
  ASSERT_TRUE(school.add_elective_block(block_id(2), "Two",
                                        {{subject_id(1), {}, {}}, {subject_id(2), {}, {}}},
                                        {class_group_id(2)}, 3));
  // The room and block 2 hold both subjects, so they must lose subject 1 only and stay in place.
  ASSERT_TRUE(school.add_room(test_id(0x72, 1), "Lab", 20, {subject_id(1), subject_id(2)}));
  // This group links two requirements of the same class group, and it cannot stand once the one
  // for subject 1 is gone.
  ASSERT_TRUE(school.add_follows_group(group_id(1), "After", requirement_member(1, 1),
                                       requirement_member(1, 2), false));
  // The members are block 1, which will vanish with its only subject, and a requirement that
  // stays. Both have three weekly slots and different class groups, so the group is valid at
  // first.
  ASSERT_TRUE(school.add_simultaneous_group(group_id(2), "Together",
                                            {block_member(1), requirement_member(1, 2)}));
  // One pin belongs to the block that will disappear, the other to a session of subject 2 that
  // must remain.
  ASSERT_TRUE(
      school.pin_roster_slot(RosterPin::elective_block_slot(block_id(1), slot_id(Monday, 0))));
  ASSERT_TRUE(school.pin_roster_slot(
      RosterPin::session(class_group_id(1), subject_id(2), slot_id(Monday, 1))));

  ASSERT_TRUE(school.remove_subject(subject_id(1)));

  EXPECT_EQ(school.find_subject(subject_id(1)), nullptr);
  ASSERT_EQ(school.find_class_group(class_group_id(1))->weekly_subject_requirements.size(), 1u);
  EXPECT_EQ(school.find_class_group(class_group_id(1))->weekly_subject_requirements[0].subject_id,
            subject_id(2));
  // Block 1 is removed because no subject is left in it, whereas block 2 keeps its single
  // remaining assignment.
  EXPECT_EQ(school.find_elective_block(block_id(1)), nullptr);
  ASSERT_NE(school.find_elective_block(block_id(2)), nullptr);
  EXPECT_EQ(school.find_elective_block(block_id(2))->subject_assignments.size(), 1u);
  EXPECT_EQ(school.find_room(test_id(0x72, 1))->subject_ids, std::set{subject_id(2)});
  // Both groups are down to one valid member, so neither is kept, although the requirement for
  // subject 2 still exists.
  EXPECT_TRUE(school.follows_groups().empty());
  EXPECT_TRUE(school.simultaneous_groups().empty());
  EXPECT_EQ(
      school.roster_pins(),
      (std::vector{RosterPin::session(class_group_id(1), subject_id(2), slot_id(Monday, 1))}));
}

// Departments follow the subject pattern: the name is checked before the id, also when a missing
// department is renamed to a taken name.
TEST(DepartmentChanges, ChecksInOrderAndRemoval) {
  const EntityId missing = test_id(0x70, 9);
  expect_cases(
      base_school(),
      {
          {"name first",
           [](SchoolUnderTest& s) { return s.add_department(kDepartment, "SCIENCES"); },
           Kind::DuplicatedDepartmentName},
          {"existing id", [](SchoolUnderTest& s) { return s.add_department(kDepartment, "Arts"); },
           Kind::DuplicatedDepartment},
          {"rename missing to taken",
           [&](SchoolUnderTest& s) { return s.rename_department(missing, "sciences"); },
           Kind::DuplicatedDepartmentName},
          {"rename missing",
           [&](SchoolUnderTest& s) { return s.rename_department(missing, "Arts"); },
           Kind::DepartmentNotFound},
          {"remove missing", [&](SchoolUnderTest& s) { return s.remove_department(missing); },
           Kind::DepartmentNotFound},
      });

  // A department is only a label on subjects and teachers, so removing it clears the reference and
  // deletes none of them.
  SchoolUnderTest school = base_school();
  ASSERT_TRUE(school.set_subject_department(subject_id(1), kDepartment));
  ASSERT_TRUE(school.set_teacher_department(teacher_id(2), kDepartment));
  ASSERT_TRUE(school.remove_department(kDepartment));
  EXPECT_EQ(school.find_subject(subject_id(1))->department_id, std::nullopt);
  EXPECT_EQ(school.find_teacher(teacher_id(2))->department_id, std::nullopt);
  EXPECT_EQ(school.subjects().size(), 2u);
  EXPECT_EQ(school.teachers().size(), 2u);
}

// Adding a teacher checks the id before the id card, and changing a card checks that the teacher
// exists before the card's text. Setting a department looks up the department first, then the
// teacher. For on-call counts the order is a negative count, then the turn, then the teacher.
TEST(TeacherChanges, ChecksInOrder) {
  const EntityId missing = teacher_id(9);
  // Thirty-two characters, but 64 bytes in UTF-8. Its acceptance shows that the length limit
  // counts characters and not bytes.
  const std::string accented_32 = [] {
    std::string text;
    for (int i = 0; i < 32; ++i) text += "é";
    return text;
  }();
  expect_cases(
      base_school(),
      {
          {"existing id before a bad id card",
           [](SchoolUnderTest& s) { return s.add_teacher(teacher_id(1), " ", "X"); },
           Kind::DuplicatedTeacher},
          {"blank id card",
           [](SchoolUnderTest& s) { return s.add_teacher(teacher_id(3), " \t", "X"); },
           Kind::InvalidTeacherIdCard},
          {"33 characters",
           [](SchoolUnderTest& s) {
             // One character over the limit of 32.
             return s.add_teacher(teacher_id(3), std::string(33, '1'), "X");
           },
           Kind::InvalidTeacherIdCard},
          {"32 accented letters",
           [&](SchoolUnderTest& s) { return s.add_teacher(teacher_id(3), accented_32, "X"); },
           std::nullopt},
          {"trimmed id card taken",
           [](SchoolUnderTest& s) { return s.add_teacher(teacher_id(3), " 111 ", "X"); },
           Kind::DuplicatedTeacherIdCard},
          {"id cards are case-sensitive",
           [](SchoolUnderTest& s) {
             // A failure of the first add is returned at once, so it shows up as an unexpected
             // error instead of being hidden by the second add.
             if (auto added = s.add_teacher(teacher_id(3), "123a", "X"); !added) return added;
             return s.add_teacher(teacher_id(4), "123A", "Y");
           },
           std::nullopt},
          {"rename missing", [&](SchoolUnderTest& s) { return s.rename_teacher(missing, "X"); },
           Kind::TeacherNotFound},
          {"missing teacher before a bad id card",
           [&](SchoolUnderTest& s) { return s.set_teacher_id_card(missing, ""); },
           Kind::TeacherNotFound},
          {"own id card again",
           [](SchoolUnderTest& s) { return s.set_teacher_id_card(teacher_id(1), "111"); },
           std::nullopt},
          {"another teacher's id card",
           [](SchoolUnderTest& s) { return s.set_teacher_id_card(teacher_id(1), "222"); },
           Kind::DuplicatedTeacherIdCard},
          {"missing department first",
           [&](SchoolUnderTest& s) { return s.set_teacher_department(missing, kOtherDepartment); },
           Kind::DepartmentNotFound},
          {"department of a missing teacher",
           [&](SchoolUnderTest& s) { return s.set_teacher_department(missing, kDepartment); },
           Kind::TeacherNotFound},
          {"negative on-call first",
           [&](SchoolUnderTest& s) {
             // Count, turn and teacher are all wrong here, and the count must be reported.
             return s.set_teacher_turn_on_call(missing, test_id(0x71, 9), -1);
           },
           Kind::InvalidTeacherWeeklyOnCall},
          {"missing turn",
           [&](SchoolUnderTest& s) {
             // With a valid count the missing turn is reported, although the teacher does not
             // exist either.
             return s.set_teacher_turn_on_call(missing, test_id(0x71, 9), 1);
           },
           Kind::TurnNotFound},
          {"on-call of a missing teacher",
           [&](SchoolUnderTest& s) { return s.set_teacher_turn_on_call(missing, kTurn, 1); },
           Kind::TeacherNotFound},
          {"zero for no entry",
           [](SchoolUnderTest& s) { return s.set_teacher_turn_on_call(teacher_id(1), kTurn, 0); },
           std::nullopt},
          {"remove missing", [&](SchoolUnderTest& s) { return s.remove_teacher(missing); },
           Kind::TeacherNotFound},
      });
}

// The card is stored without the surrounding spaces, so later comparisons see only the trimmed
// text. An on-call count of zero removes the turn's entry instead of storing a zero.
TEST(TeacherChanges, IdCardTrimmedAndOnCallCounts) {
  SchoolUnderTest school = base_school();
  ASSERT_TRUE(school.add_teacher(teacher_id(3), "  123 ", "Eva"));
  EXPECT_EQ(school.find_teacher(teacher_id(3))->id_card, "123");
  ASSERT_TRUE(school.set_teacher_turn_on_call(teacher_id(3), kTurn, 3));
  EXPECT_EQ(school.find_teacher(teacher_id(3))->weekly_on_call(), 3);
  ASSERT_TRUE(school.set_teacher_turn_on_call(teacher_id(3), kTurn, 0));
  EXPECT_TRUE(school.find_teacher(teacher_id(3))->on_call_by_turn.empty());
}

// Teacher 1 appears in each role a teacher can have here, and teacher 2 stands next to them in
// most places. The test shows which entries vanish, which are trimmed and which must not change.
TEST(TeacherChanges, RemovalCascades) {
  SchoolUnderTest school = school_with_week(1, 2);
  ASSERT_TRUE(school.add_subject(subject_id(1), "Maths"));
  ASSERT_TRUE(school.add_subject(subject_id(2), "Art"));
  ASSERT_TRUE(school.add_teacher(teacher_id(1), "1", "Primary"));
  ASSERT_TRUE(school.add_teacher(teacher_id(2), "2", "Other"));
  ASSERT_TRUE(school.add_class_group(class_group_id(1), "1A", 20));
  ASSERT_TRUE(school.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 1));
  ASSERT_TRUE(school.assign_weekly_subject_requirement(class_group_id(1), subject_id(2), 1));
  // The roles are crossed: teacher 1 leads subject 1 with teacher 2 as co-teacher, and the other
  // way round for subject 2. This separates losing the main teacher from losing only the
  // co-teacher.
  ASSERT_TRUE(
      school.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1)));
  ASSERT_TRUE(
      school.assign_co_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(2)));
  ASSERT_TRUE(
      school.assign_teacher_to_class_group(class_group_id(1), subject_id(2), teacher_id(2)));
  ASSERT_TRUE(
      school.assign_co_teacher_to_class_group(class_group_id(1), subject_id(2), teacher_id(1)));
  // The elective assignment repeats the first arrangement, teacher 1 in the lead, so the same rule
  // can be checked for blocks.
  ASSERT_TRUE(school.add_elective_block(block_id(1), "Band",
                                        {{subject_id(1), teacher_id(1), teacher_id(2)}},
                                        {class_group_id(1)}, 1));
  // Both teachers avoid the same slot, so the clean-up has to go by teacher and not by slot.
  ASSERT_TRUE(school.set_teacher_slot_avoidance(teacher_id(1), slot_id(Monday, 0),
                                                TeacherSlotAvoidanceLevel::Soft));
  ASSERT_TRUE(school.set_teacher_slot_avoidance(teacher_id(2), slot_id(Monday, 0),
                                                TeacherSlotAvoidanceLevel::Strong));
  school.add_complementary_activity(test_id(0x73, 1), "Meetings");
  school.add_complementary_activity(test_id(0x73, 2), "Library");
  ASSERT_TRUE(school.set_complementary_activity_participants(
      test_id(0x73, 1), ComplementaryParticipants::specific({teacher_id(2), teacher_id(1)})));
  // Teacher 1 is the only participant of this activity, which tests what remains when the list
  // runs empty.
  ASSERT_TRUE(school.set_complementary_activity_participants(
      test_id(0x73, 2), ComplementaryParticipants::specific({teacher_id(1)})));

  ASSERT_TRUE(school.remove_teacher(teacher_id(1)));

  const auto& requirements =
      school.find_class_group(class_group_id(1))->weekly_subject_requirements;
  // When the main teacher goes, the co-teacher is cleared too and is not moved up, so subject 1 is
  // left with nobody.
  EXPECT_EQ(requirements[0].teacher_id, std::nullopt);
  EXPECT_EQ(requirements[0].co_teacher_id, std::nullopt);
  // Here only the co-teacher was removed, and the main teacher keeps the subject.
  EXPECT_EQ(requirements[1].teacher_id, teacher_id(2));
  EXPECT_EQ(requirements[1].co_teacher_id, std::nullopt);
  const ElectiveSubjectAssignment& assignment =
      school.find_elective_block(block_id(1))->subject_assignments[0];
  // The block follows the same rule: without its main teacher the assignment loses its co-teacher
  // as well.
  EXPECT_EQ(assignment.teacher_id, std::nullopt);
  EXPECT_EQ(assignment.co_teacher_id, std::nullopt);
  EXPECT_EQ(school.teacher_slot_avoidances(),
            (std::vector<TeacherSlotAvoidance>{
                {teacher_id(2), slot_id(Monday, 0), TeacherSlotAvoidanceLevel::Strong}}));
  EXPECT_EQ(school.find_complementary_activity(test_id(0x73, 1))->participants,
            ComplementaryParticipants::specific({teacher_id(2)}));
  // The activity stays, with an explicit list that is now empty; it does not turn into another
  // kind of participants.
  EXPECT_EQ(school.find_complementary_activity(test_id(0x73, 2))->participants,
            ComplementaryParticipants::specific({}));
}

// The teacher is checked before the slot. A bulk change checks all its slots before it writes, and
// a missing level means that the listed entries are to be cleared.
TEST(TeacherSlotAvoidances, ChecksAndBulkChanges) {
  // The base school has only the first slot of Monday, so this id is missing.
  const EntityId missing_slot = slot_id(Friday, 9);
  expect_cases(base_school(),
               {
                   {"teacher first",
                    [&](SchoolUnderTest& s) {
                      // Teacher and slot are both unknown, and the teacher must be reported.
                      return s.set_teacher_slot_avoidance(teacher_id(9), missing_slot,
                                                          TeacherSlotAvoidanceLevel::Soft);
                    },
                    Kind::TeacherNotFound},
                   {"slot",
                    [&](SchoolUnderTest& s) {
                      return s.set_teacher_slot_avoidance(teacher_id(1), missing_slot,
                                                          TeacherSlotAvoidanceLevel::Soft);
                    },
                    Kind::TimeSlotNotFound},
                   {"empty list looks at no slot",
                    [](SchoolUnderTest& s) {
                      // With no slots to look up there is nothing that can fail, even though the
                      // call asks to clear.
                      return s.set_teacher_slot_avoidances(teacher_id(1), {}, std::nullopt);
                    },
                    std::nullopt},
                   {"one missing slot changes nothing",
                    [&](SchoolUnderTest& s) {
                      // The valid slot comes first on purpose. If slots were written as they were
                      // checked, its entry would remain after the refusal and the comparison with
                      // the base would fail.
                      return s.set_teacher_slot_avoidances(teacher_id(1),
                                                           {slot_id(Monday, 0), missing_slot},
                                                           TeacherSlotAvoidanceLevel::Blocked);
                    },
                    Kind::TimeSlotNotFound},
                   {"clear for a missing slot",
                    [&](SchoolUnderTest& s) {
                      // Clearing still requires the slot to exist.
                      return s.clear_teacher_slot_avoidance(teacher_id(1), missing_slot);
                    },
                    Kind::TimeSlotNotFound},
                   {"clear an absent entry",
                    [](SchoolUnderTest& s) {
                      // Clearing is accepted when the slot exists but has no entry, so callers
                      // need not check for one first.
                      return s.clear_teacher_slot_avoidance(teacher_id(1), slot_id(Monday, 0));
                    },
                    std::nullopt},
               });

  SchoolUnderTest school = base_school();
  // A second slot is needed to tell clearing one entry from clearing all of them.
  put_time_slot(school, slot_id(Monday, 1), Monday, 9);
  ASSERT_TRUE(school.set_teacher_slot_avoidances(
      teacher_id(1), {slot_id(Monday, 0), slot_id(Monday, 1)}, TeacherSlotAvoidanceLevel::Strong));
  // Only the slots in the list are touched: Monday's second slot loses its entry, and the first
  // keeps the level Strong.
  ASSERT_TRUE(
      school.set_teacher_slot_avoidances(teacher_id(1), {slot_id(Monday, 1)}, std::nullopt));
  EXPECT_EQ(school.teacher_slot_avoidances(),
            (std::vector<TeacherSlotAvoidance>{
                {teacher_id(1), slot_id(Monday, 0), TeacherSlotAvoidanceLevel::Strong}}));
}

}  // namespace
}  // namespace tessaryn::domain
