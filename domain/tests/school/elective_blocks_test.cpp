/*
 * Checks the rules a school keeps for elective blocks: their subjects with teachers and
 * co-teachers, their participants, their weekly slots and their ties to groups and roster pins.
 * The tests share a fixture whose school has a full week and three of each basic entity, and they
 * turn results into an optional error kind, where no value means success. Many calls break two
 * rules together to fix the order of the checks. The later tests look at side effects: a change to
 * a block can reset its pattern, drop pins or delete groups, and a simultaneous group can forbid
 * the change.
 */
#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// An omitted number becomes an empty optional. Nothing is validated here, so a test can also build
// combinations the school must refuse, such as a co-teacher without a teacher.
ElectiveSubjectAssignment assignment(std::uint16_t subject,
                                     std::optional<std::uint16_t> teacher = {},
                                     std::optional<std::uint16_t> co_teacher = {}) {
  return {subject_id(subject), teacher ? std::optional(teacher_id(*teacher)) : std::nullopt,
          co_teacher ? std::optional(teacher_id(*co_teacher)) : std::nullopt};
}

// The error may be read only when the result failed, so success is tested first and mapped to an
// empty optional.
std::optional<Kind> kind_of(const DomainResult& result) {
  return result ? std::nullopt : std::optional(result.error().kind());
}

// Five days of six class slots (30 in all); subjects 1-3, teachers 1-3, class groups 1-3.
class ElectiveBlocksTest : public testing::Test {
 protected:
  // Ids stop at 3, so the tests use id 9 for an entity the school does not have.
  ElectiveBlocksTest() : school_(school_with_week(5, 6)) {
    for (const std::uint16_t n : {1, 2, 3}) {
      put_subject(school_, subject_id(n));
      put_teacher(school_, teacher_id(n));
      put_class_group(school_, class_group_id(n));
    }
  }

  // The default participants and weekly slots are valid for the fixture's school, so a test that
  // varies only the assignments sees assignment errors and nothing else.
  std::optional<Kind> add(std::uint16_t id, std::string name,
                          std::vector<ElectiveSubjectAssignment> assignments,
                          std::set<EntityId> participants = {class_group_id(1)},
                          std::int32_t weekly = 3) {
    return kind_of(school_.add_elective_block(block_id(id), std::move(name), std::move(assignments),
                                              std::move(participants), weekly));
  }

  // Block 1 (class group 1, 3 a week) in the simultaneous group "Lock" with class group 2's
  // subject 1.
  void add_block_locked_with_class_group_2() {
    // The requirement and the block have to exist before the group can name them as members. Both
    // take 3 slots a week.
    put_requirement(school_, class_group_id(2), subject_id(1), 3);
    // ASSERT macros return from the enclosing function, so this helper must be void. A failure
    // here ends the helper, not the test that called it.
    ASSERT_EQ(add(1, "Band", {assignment(1)}, {class_group_id(1)}, 3), std::nullopt);
    ASSERT_TRUE(school_
                    .add_simultaneous_group(group_id(1), "Lock",
                                            {block_member(1), requirement_member(2, 1)})
                    .has_value());
  }

  // GoogleTest builds a new fixture object for each test, so changes to this school do not carry
  // over.
  SchoolUnderTest school_;
};

TEST_F(ElectiveBlocksTest, AssignmentChecksInOrder) {
  struct Case {
    const char* what;
    std::vector<ElectiveSubjectAssignment> assignments;
    Kind error;
  };
  // The order matters where a case breaks two rules: subject 1 twice, once with unknown teacher 9,
  // is reported as a duplicate subject. Likewise an unknown co-teacher without a teacher is
  // reported as an unknown teacher, not as a missing primary one.
  for (const Case& c : {
           Case{"no subjects", {}, Kind::ElectiveBlockRequiresSubjects},
           Case{"subject twice before unknown teacher",
                {assignment(1), assignment(1, 9)},
                Kind::DuplicatedSubjectInElectiveBlock},
           Case{"unknown subject", {assignment(9), assignment(1)}, Kind::SubjectNotFound},
           Case{"unknown teacher", {assignment(1, 9)}, Kind::TeacherNotFound},
           Case{
               "unknown co-teacher first", {assignment(1, std::nullopt, 9)}, Kind::TeacherNotFound},
           Case{"co-teacher alone",
                {assignment(1, std::nullopt, 2)},
                Kind::CoTeacherRequiresPrimaryTeacher},
           Case{"co-teacher is the teacher", {assignment(1, 2, 2)}, Kind::CoTeacherSameAsPrimary},
           Case{"teacher also co-teaches",
                {assignment(1, 1, 2), assignment(2, 3, 1)},
                Kind::DuplicatedTeacherInElectiveBlock},
           Case{"teacher twice",
                {assignment(1, 1), assignment(2, 1)},
                Kind::DuplicatedTeacherInElectiveBlock},
       }) {
    // The same block id and name are used in each round. That works because a refused addition
    // stores nothing, which the check after the loop confirms.
    EXPECT_EQ(add(1, "Band", c.assignments), c.error) << c.what;
  }
  EXPECT_TRUE(school_.elective_blocks().empty());
}

TEST_F(ElectiveBlocksTest, AddChecksInOrder) {
  ASSERT_EQ(add(1, "Band A", {assignment(1)}), std::nullopt);
  // Names are compared without regard to case, and the clash is reported before the empty subject
  // list.
  EXPECT_EQ(add(2, "band a", {}), Kind::DuplicatedElectiveBlockName);
  EXPECT_EQ(add(2, "Ámbito", {assignment(1)}, {}), Kind::ElectiveBlockRequiresParticipants);
  EXPECT_EQ(add(2, "Ámbito", {assignment(1)}, {class_group_id(1), class_group_id(9)}),
            Kind::ClassGroupNotFound);
  // The week holds 5 x 6 = 30 class slots, so 31 is one too many.
  EXPECT_EQ(add(2, "Ámbito", {assignment(1)}, {class_group_id(1)}, 31),
            Kind::WeeklySlotsExceedScheduleCapacity);
  // The limit itself is allowed: 30 fills the week exactly. The name also shows that an accent
  // counts, since "Band Á" does not clash with "Band A".
  EXPECT_EQ(add(2, "Band Á", {assignment(1)}, {class_group_id(1)}, 30), std::nullopt);
  const ElectiveBlock& added = *school_.find_elective_block(block_id(2));
  // The initial pattern follows from the weekly slots: 30 gives a single fixed block of 30, while
  // the 3 of block 1 give a spread pattern.
  EXPECT_EQ(added.block_pattern, BlockPattern::fixed_blocks({30}));
  EXPECT_EQ(school_.find_elective_block(block_id(1))->block_pattern, BlockPattern::spread());
}

// With no class slots the capacity is treated as unknown, not as zero. Otherwise no block could be
// added before the schedule exists.
TEST_F(ElectiveBlocksTest, WithoutClassSlotsWeeklySlotsAreUnlimited) {
  SchoolUnderTest school(test_id(1, 1), "No schedule");
  put_subject(school, subject_id(1));
  put_class_group(school, class_group_id(1));
  ASSERT_TRUE(
      school.add_elective_block(block_id(1), "Band", {assignment(1)}, {class_group_id(1)}, 40)
          .has_value());
  // 40 a week stays spread here, although 30 became a fixed block in the school with a week.
  EXPECT_EQ(school.find_elective_block(block_id(1))->block_pattern, BlockPattern::spread());
  EXPECT_TRUE(school.set_elective_block_weekly_slots(block_id(1), 1000).has_value());
}

TEST_F(ElectiveBlocksTest, RenameAndReplaceSubjects) {
  ASSERT_EQ(add(1, "Band A", {assignment(1)}), std::nullopt);
  ASSERT_EQ(add(2, "Band B", {assignment(1)}), std::nullopt);
  // Block 9 does not exist, but the taken name is reported first. The next call uses a free name
  // and so reaches the lookup.
  EXPECT_EQ(kind_of(school_.rename_elective_block(block_id(9), "BAND B")),
            Kind::DuplicatedElectiveBlockName);
  EXPECT_EQ(kind_of(school_.rename_elective_block(block_id(9), "C")), Kind::ElectiveBlockNotFound);
  // A block's own name is not a duplicate, so changing only its case is allowed and the new
  // spelling is stored.
  EXPECT_EQ(kind_of(school_.rename_elective_block(block_id(1), "band a")), std::nullopt);
  EXPECT_EQ(school_.find_elective_block(block_id(1))->name, "band a");

  EXPECT_EQ(kind_of(school_.set_elective_block_subjects(block_id(9), {assignment(1)})),
            Kind::ElectiveBlockNotFound);
  EXPECT_EQ(kind_of(school_.set_elective_block_subjects(block_id(1), {})),
            Kind::ElectiveBlockRequiresSubjects);
  // The new list replaces the old one as a whole: subject 1 is gone afterwards, and subjects 2 and
  // 3 are kept in the given order.
  ASSERT_EQ(
      kind_of(school_.set_elective_block_subjects(block_id(1), {assignment(2, 1), assignment(3)})),
      std::nullopt);
  EXPECT_EQ(school_.find_elective_block(block_id(1))->subject_assignments,
            (std::vector<ElectiveSubjectAssignment>{assignment(2, 1), assignment(3)}));
}

TEST_F(ElectiveBlocksTest, TeachersOfASubject) {
  // Starting point for the cases below: subject 1 has teacher 1 and co-teacher 2, subject 2 has
  // teacher 3.
  ASSERT_EQ(add(1, "Band", {assignment(1, 1, 2), assignment(2, 3)}), std::nullopt);
  const auto teacher = [&](std::uint16_t subject, std::optional<std::uint16_t> t) {
    return kind_of(school_.set_elective_block_subject_teacher(
        block_id(1), subject_id(subject), t ? std::optional(teacher_id(*t)) : std::nullopt));
  };
  // Teacher and block are both unknown, and the teacher is reported. With a known teacher the same
  // call fails on the block.
  EXPECT_EQ(kind_of(school_.set_elective_block_subject_teacher(block_id(9), subject_id(1),
                                                               teacher_id(9))),
            Kind::TeacherNotFound);
  EXPECT_EQ(kind_of(school_.set_elective_block_subject_teacher(block_id(9), subject_id(1),
                                                               teacher_id(1))),
            Kind::ElectiveBlockNotFound);
  // Subject 3 exists in the school but is not part of this block, which gives an error of its own.
  EXPECT_EQ(teacher(3, 1), Kind::ElectiveBlockSubjectNotInBlock);
  // Teacher 2 is already co-teacher of this same subject, while teacher 3 in the next call is busy
  // with subject 2. The two clashes have different kinds.
  EXPECT_EQ(teacher(1, 2), Kind::CoTeacherSameAsPrimary);
  EXPECT_EQ(teacher(1, 3), Kind::DuplicatedTeacherInElectiveBlock);
  EXPECT_EQ(teacher(2, 3), std::nullopt);
  // Assigning the current teacher again is accepted and leaves co-teacher 2 in place.
  EXPECT_EQ(teacher(1, 1), std::nullopt);
  EXPECT_EQ(school_.find_elective_block(block_id(1))->subject_assignments[0], assignment(1, 1, 2));
  // Taking the teacher away also takes the co-teacher away, because a co-teacher may not stand
  // without a primary teacher.
  EXPECT_EQ(teacher(1, std::nullopt), std::nullopt);
  EXPECT_EQ(school_.find_elective_block(block_id(1))->subject_assignments[0], assignment(1));
}

TEST_F(ElectiveBlocksTest, CoTeachersOfASubject) {
  // Subject 2 has no teacher and teacher 3 is taken by subject 3, which sets up the refusals
  // below. Teacher 2 is free.
  ASSERT_EQ(add(1, "Band", {assignment(1, 1), assignment(2), assignment(3, 3)}), std::nullopt);
  const auto co_teacher = [&](std::uint16_t block, std::uint16_t subject, std::uint16_t t) {
    return kind_of(school_.assign_co_teacher_to_elective_subject(
        block_id(block), subject_id(subject), teacher_id(t)));
  };
  // The checks run from teacher to block to subject. Each of these three calls repairs the part
  // the previous one failed on.
  EXPECT_EQ(co_teacher(9, 1, 9), Kind::TeacherNotFound);
  EXPECT_EQ(co_teacher(9, 1, 2), Kind::ElectiveBlockNotFound);
  EXPECT_EQ(co_teacher(1, 9, 2), Kind::ElectiveBlockSubjectNotInBlock);
  EXPECT_EQ(co_teacher(1, 2, 2), Kind::CoTeacherRequiresPrimaryTeacher);
  EXPECT_EQ(co_teacher(1, 1, 1), Kind::CoTeacherSameAsPrimary);
  EXPECT_EQ(co_teacher(1, 1, 3), Kind::DuplicatedTeacherInElectiveBlock);
  EXPECT_EQ(co_teacher(1, 1, 2), std::nullopt);
  EXPECT_EQ(school_.find_elective_block(block_id(1))->subject_assignments[0], assignment(1, 1, 2));

  EXPECT_EQ(kind_of(school_.remove_co_teacher_from_elective_subject(block_id(9), subject_id(1))),
            Kind::ElectiveBlockNotFound);
  EXPECT_EQ(kind_of(school_.remove_co_teacher_from_elective_subject(block_id(1), subject_id(9))),
            Kind::ElectiveBlockSubjectNotInBlock);
  // Subject 2 has no co-teacher, and removing none still counts as success.
  EXPECT_EQ(kind_of(school_.remove_co_teacher_from_elective_subject(block_id(1), subject_id(2))),
            std::nullopt);
  EXPECT_EQ(kind_of(school_.remove_co_teacher_from_elective_subject(block_id(1), subject_id(1))),
            std::nullopt);
  // The primary teacher stays when the co-teacher is removed.
  EXPECT_EQ(school_.find_elective_block(block_id(1))->subject_assignments[0], assignment(1, 1));
}

TEST_F(ElectiveBlocksTest, WeeklySlotsResetThePatternAndRespectTheLock) {
  add_block_locked_with_class_group_2();
  // 31 exceeds the 30 class slots, and this is reported before the unknown block.
  EXPECT_EQ(kind_of(school_.set_elective_block_weekly_slots(block_id(9), 31)),
            Kind::WeeklySlotsExceedScheduleCapacity);
  EXPECT_EQ(kind_of(school_.set_elective_block_weekly_slots(block_id(9), 3)),
            Kind::ElectiveBlockNotFound);
  // The block is in a simultaneous group at 3 a week, so 4 is refused. The whole error is
  // compared, not just its kind, because it carries the group's name.
  const DomainResult locked = school_.set_elective_block_weekly_slots(block_id(1), 4);
  ASSERT_FALSE(locked.has_value());
  EXPECT_EQ(locked.error(), DomainError::elective_block_locked_by_simultaneous_group("Lock"));

  // The pattern may still be changed inside the group. Its blocks add up to the block's 3 weekly
  // slots.
  ASSERT_TRUE(
      school_.set_elective_block_block_pattern(block_id(1), BlockPattern::fixed_blocks({2, 1}))
          .has_value());
  // Setting the same number passes the lock, yet it still resets the pattern from 2 and 1 to
  // spread.
  ASSERT_TRUE(school_.set_elective_block_weekly_slots(block_id(1), 3).has_value());
  EXPECT_EQ(school_.find_elective_block(block_id(1))->block_pattern, BlockPattern::spread());

  // Without the group the weekly slots can change again, which the remaining steps need.
  ASSERT_TRUE(school_.remove_simultaneous_group(group_id(1)).has_value());
  // One pin a day fits the spread pattern, and three pins use up the 3 weekly slots.
  for (const DayOfWeek day : {Monday, Tuesday, Wednesday}) {
    ASSERT_TRUE(
        school_.pin_roster_slot(RosterPin::elective_block_slot(block_id(1), slot_id(day, 0)))
            .has_value());
  }
  // Going from 3 to 2 leaves one pin too many. The earlier two, Monday and Tuesday, are kept and
  // Wednesday is dropped.
  ASSERT_TRUE(school_.set_elective_block_weekly_slots(block_id(1), 2).has_value());
  EXPECT_EQ(school_.elective_block_pin_slots(block_id(1)),
            (std::vector<EntityId>{slot_id(Monday, 0), slot_id(Tuesday, 0)}));
  ASSERT_TRUE(school_.set_elective_block_weekly_slots(block_id(1), 12).has_value());
  EXPECT_EQ(school_.find_elective_block(block_id(1))->block_pattern,
            BlockPattern::fixed_blocks({12}));
}

TEST_F(ElectiveBlocksTest, ParticipantsAgainstTheSimultaneousGroup) {
  add_block_locked_with_class_group_2();
  EXPECT_EQ(kind_of(school_.set_elective_block_participants(block_id(9), {class_group_id(1)})),
            Kind::ElectiveBlockNotFound);
  EXPECT_EQ(kind_of(school_.set_elective_block_participants(block_id(1), {})),
            Kind::ElectiveBlockRequiresParticipants);
  EXPECT_EQ(kind_of(school_.set_elective_block_participants(block_id(1), {class_group_id(9)})),
            Kind::ClassGroupNotFound);
  // Class group 2 already takes part in the simultaneous group through its own requirement. As a
  // participant of the block it would have to be in two places at once.
  EXPECT_EQ(kind_of(school_.set_elective_block_participants(
                block_id(1), {class_group_id(1), class_group_id(2)})),
            Kind::SimultaneousMembersShareClassGroup);

  // A new participant drops the block's pins where it already has a session pin.
  put_requirement(school_, class_group_id(3), subject_id(2), 3);
  ASSERT_TRUE(
      school_.pin_roster_slot(RosterPin::elective_block_slot(block_id(1), slot_id(Monday, 0)))
          .has_value());
  ASSERT_TRUE(
      school_.pin_roster_slot(RosterPin::elective_block_slot(block_id(1), slot_id(Tuesday, 0)))
          .has_value());
  // This is allowed because class group 3 is not yet a participant, so the block's Monday pin does
  // not occupy it.
  ASSERT_TRUE(
      school_
          .pin_roster_slot(RosterPin::session(class_group_id(3), subject_id(2), slot_id(Monday, 0)))
          .has_value());
  // The change succeeds although class group 3 is now double-booked on Monday at position 0. The
  // block gives up that pin and keeps Tuesday's.
  ASSERT_TRUE(
      school_.set_elective_block_participants(block_id(1), {class_group_id(1), class_group_id(3)})
          .has_value());
  EXPECT_EQ(school_.elective_block_pin_slots(block_id(1)),
            std::vector<EntityId>{slot_id(Tuesday, 0)});
}

TEST_F(ElectiveBlocksTest, RemovalCascades) {
  put_requirement(school_, class_group_id(2), subject_id(1), 3);
  put_requirement(school_, class_group_id(1), subject_id(2), 3);
  ASSERT_EQ(add(1, "Band", {assignment(1)}, {class_group_id(1)}, 3), std::nullopt);
  // The block is tied in three ways before its removal: as one of two simultaneous members, as the
  // first member of a follows group, and through a pin.
  ASSERT_TRUE(
      school_
          .add_simultaneous_group(group_id(1), "Two",
                                  {GroupMember::elective_block(block_id(1)),
                                   GroupMember::requirement(class_group_id(2), subject_id(1))})
          .has_value());
  // The block and this requirement share class group 1, which a follows group demands of its
  // members.
  ASSERT_TRUE(
      school_
          .add_follows_group(group_id(2), "After band", GroupMember::elective_block(block_id(1)),
                             GroupMember::requirement(class_group_id(1), subject_id(2)), false)
          .has_value());
  ASSERT_TRUE(
      school_.pin_roster_slot(RosterPin::elective_block_slot(block_id(1), slot_id(Monday, 0)))
          .has_value());
  EXPECT_EQ(kind_of(school_.remove_elective_block(block_id(9))), Kind::ElectiveBlockNotFound);
  ASSERT_EQ(kind_of(school_.remove_elective_block(block_id(1))), std::nullopt);
  EXPECT_TRUE(school_.elective_blocks().empty());
  // Neither group outlives the block, since each would be left with a single member. The pin goes
  // as well, so nothing refers to the removed id.
  EXPECT_TRUE(school_.simultaneous_groups().empty());
  EXPECT_TRUE(school_.follows_groups().empty());
  EXPECT_TRUE(school_.roster_pins().empty());
}

}  // namespace
}  // namespace tessaryn::domain
