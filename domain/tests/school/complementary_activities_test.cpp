/*
 * Checks how a school creates, edits and removes complementary activities, working through the
 * public calls of SchoolUnderTest. One test reads the values an activity has straight after it is
 * added. The table test runs single changes, each on its own copy of a prepared school, so a
 * refused change can be compared with the untouched base. Where a call breaks two rules at once,
 * the expected kind records which check comes first. The last test follows one activity from a
 * chosen list of teachers back to everyone and then to its removal.
 */
#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/result_kind.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;

// Tag 0x73 keeps these ids apart from the school's own id, which uses tag 0x01 with the same small
// numbers.
EntityId activity(std::uint16_t n) { return test_id(0x73, n); }

TEST(ComplementaryActivities, NewActivitiesTakeDefaults) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  // The subject has the same name as the first activity, yet that activity still receives COOR
  // below, so a subject's name does not push an activity on to another code.
  ASSERT_TRUE(school.add_subject(subject_id(1), "Coordination"));
  school.add_complementary_activity(activity(1), "Coordination");
  // This name starts with the same four letters as the first one. COOR is taken by then, so the
  // generated code has to differ, and the expected result is COOA.
  school.add_complementary_activity(activity(2), "Coordination meetings");
  // Taken after both additions, so no later insertion can disturb the reference. The lookup gives
  // a pointer that is dereferenced unchecked, so the activity must be stored by now.
  const ComplementaryActivity& first = *school.find_complementary_activity(activity(1));
  EXPECT_EQ(first.code, "COOR");
  EXPECT_EQ(color_to_hex(first.color), "#2f4ea8");
  EXPECT_EQ(first.weekly_hours, 1);
  EXPECT_TRUE(first.participants.is_all());
  EXPECT_EQ(first.scheduling, ComplementaryScheduling::Independent);
  EXPECT_FALSE(first.counts_as_teaching_load);
  EXPECT_EQ(school.find_complementary_activity(activity(2))->code, "COOA");
}

TEST(ComplementaryActivities, ChecksInOrder) {
  SchoolUnderTest base(test_id(0x01, 1), "School");
  ASSERT_TRUE(base.add_teacher(teacher_id(1), "1", "Ana"));
  ASSERT_TRUE(base.add_teacher(teacher_id(2), "2", "Luis"));
  base.add_complementary_activity(activity(1), "Library");
  base.add_complementary_activity(activity(2), "Meetings");
  // The code is stored trimmed and in upper case: " bib " becomes "BIB". The duplicate cases in
  // the table below depend on this stored form.
  ASSERT_TRUE(base.set_complementary_activity_code(activity(1), " bib "));
  EXPECT_EQ(base.find_complementary_activity(activity(1))->code, "BIB");

  // Id 9 is not added to the base, so a case using it either reaches the lookup failure or shows
  // that an earlier check wins.
  const EntityId missing = activity(9);
  struct Case {
    const char* what;
    std::function<DomainResult(SchoolUnderTest&)> change;
    std::optional<Kind> expected;
  };
  for (const Case& c : std::vector<Case>{
           {"five letters before the id",
            [&](SchoolUnderTest& s) { return s.set_complementary_activity_code(missing, "ABCDE"); },
            Kind::InvalidComplementaryActivityCode},
           {"code of another activity",
            [](SchoolUnderTest& s) {
              // Activity 1 holds "BIB", so lower-case "bib" is a duplicate only because codes are
              // compared after normalising.
              return s.set_complementary_activity_code(activity(2), "bib");
            },
            Kind::DuplicatedComplementaryActivityCode},
           {"own code again",
            [](SchoolUnderTest& s) {
              // An activity does not clash with itself, so setting the code it already has
              // succeeds.
              return s.set_complementary_activity_code(activity(1), "BIB");
            },
            std::nullopt},
           {"code of missing",
            [&](SchoolUnderTest& s) { return s.set_complementary_activity_code(missing, "XY"); },
            Kind::ComplementaryActivityNotFound},
           {"hours before the id",
            [&](SchoolUnderTest& s) {
              // Both the hours and the id are wrong here. The hours error is expected, so the
              // value is checked before the activity is looked up.
              return s.set_complementary_activity_weekly_hours(missing, 0);
            },
            Kind::InvalidComplementaryWeeklyHours},
           {"negative hours",
            [](SchoolUnderTest& s) {
              return s.set_complementary_activity_weekly_hours(activity(1), -2);
            },
            Kind::InvalidComplementaryWeeklyHours},
           {"hours of missing",
            [&](SchoolUnderTest& s) {
              return s.set_complementary_activity_weekly_hours(missing, 2);
            },
            Kind::ComplementaryActivityNotFound},
           {"teachers before the id",
            [&](SchoolUnderTest& s) {
              // Teacher 9 and the activity are both unknown, and the teacher is reported first.
              return s.set_complementary_activity_participants(
                  missing, ComplementaryParticipants::specific({teacher_id(9)}));
            },
            Kind::TeacherNotFound},
           {"participants of missing",
            [&](SchoolUnderTest& s) {
              // With all() there is no teacher to look up, so the unknown activity is what fails.
              return s.set_complementary_activity_participants(missing,
                                                               ComplementaryParticipants::all());
            },
            Kind::ComplementaryActivityNotFound},
           {"rename missing",
            [&](SchoolUnderTest& s) { return s.rename_complementary_activity(missing, "X"); },
            Kind::ComplementaryActivityNotFound},
           {"colour of missing",
            [&](SchoolUnderTest& s) { return s.set_complementary_activity_color(missing, {}); },
            Kind::ComplementaryActivityNotFound},
           {"scheduling of missing",
            [&](SchoolUnderTest& s) {
              return s.set_complementary_activity_scheduling(missing,
                                                             ComplementaryScheduling::Together);
            },
            Kind::ComplementaryActivityNotFound},
           {"load of missing",
            [&](SchoolUnderTest& s) {
              return s.set_complementary_activity_counts_as_teaching_load(missing, true);
            },
            Kind::ComplementaryActivityNotFound},
           {"remove missing",
            [&](SchoolUnderTest& s) { return s.remove_complementary_activity(missing); },
            Kind::ComplementaryActivityNotFound},
       }) {
    // A fresh copy per case keeps a successful change, such as setting the own code again, from
    // leaking into later cases.
    SchoolUnderTest school = base;
    EXPECT_EQ(error_kind(c.change(school)), c.expected) << c.what;
    // A refusal must leave the school equal to the base, with nothing half applied. The successful
    // case is left out of this comparison.
    if (c.expected) {
      EXPECT_EQ(school, base) << c.what;
    }
  }
}

TEST(ComplementaryActivities, ParticipantsKeepFirstOccurrences) {
  SchoolUnderTest school(test_id(0x01, 1), "School");
  ASSERT_TRUE(school.add_teacher(teacher_id(1), "1", "Ana"));
  ASSERT_TRUE(school.add_teacher(teacher_id(2), "2", "Luis"));
  school.add_complementary_activity(activity(1), "Library");
  // Teacher 2 is listed twice. The later repeat goes and the order of first appearance stays, so
  // 2, 1, 2 becomes 2, 1.
  ASSERT_TRUE(school.set_complementary_activity_participants(
      activity(1),
      ComplementaryParticipants::specific({teacher_id(2), teacher_id(1), teacher_id(2)})));
  EXPECT_EQ(school.find_complementary_activity(activity(1))->participants,
            ComplementaryParticipants::specific({teacher_id(2), teacher_id(1)}));
  ASSERT_TRUE(school.set_complementary_activity_participants(activity(1),
                                                             ComplementaryParticipants::all()));
  EXPECT_TRUE(school.find_complementary_activity(activity(1))->participants.is_all());
  // Removing the activity must not touch the teachers it once named; both are still counted below.
  ASSERT_TRUE(school.remove_complementary_activity(activity(1)));
  EXPECT_TRUE(school.complementary_activities().empty());
  EXPECT_EQ(school.teachers().size(), 2u);
}

}  // namespace
}  // namespace tessaryn::domain
