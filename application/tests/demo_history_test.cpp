/*
 * Checks the sample history laid over the demo school: twelve dated events and three roster
 * results, both returned by one call to demo_extra_events. The first three tests build the demo
 * school afresh, ask for its history relative to kBase, then examine the events, the school after
 * applying them, or the results. The last test uses a small hand-built school and takes away one
 * thing at a time.
 */
#include <gtest/gtest.h>

#include <variant>

#include "application/src/demo/demo_history.hpp"
#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/demo_school.hpp"
#include "application/tests/support/test_school.hpp"
#include "domain/src/events/school_event.hpp"

namespace tessaryn::application {
namespace {

using domain::Timestamp;

const Timestamp kBase = *Timestamp::from_unix(1'760'000'000, 0);

// Positive for times before kBase. Integer division drops part minutes, so a time 119 seconds
// earlier gives 1.
std::int64_t minutes_before_base(const Timestamp& at) {
  return (kBase.unix_seconds() - at.unix_seconds()) / 60;
}

TEST(DemoHistory, TwelveEventsBeforeTheBaseTime) {
  const domain::School school = *build_demo_school();
  const domain::School untouched = school;
  const DemoHistory history = demo_extra_events(school, kBase);
  EXPECT_EQ(school, untouched);

  ASSERT_EQ(history.events.size(), 12u);
  std::vector<std::int64_t> minutes;
  std::vector<std::string_view> kinds;
  for (const DemoEvent& event : history.events) {
    EXPECT_EQ(event.actor, "Datos de ejemplo");
    minutes.push_back(minutes_before_base(event.at));
    kinds.push_back(event.event.tag());
  }
  // Oldest first, counted back from kBase: 8640 minutes is six days, 120 is two hours. Positions
  // match the kinds list below, so the entry at 7000 is the restore.
  EXPECT_EQ(minutes, (std::vector<std::int64_t>{8640, 8000, 7200, 7100, 7000, 5760, 5755, 5750,
                                                2880, 2875, 1440, 120}));
  EXPECT_EQ(kinds, (std::vector<std::string_view>{
                       "subjectColorChanged", "teacherTurnOnCallSet", "classGroupSizeSet",
                       "classGroupSizeSet", "stateRestored", "teacherSlotAvoidanceSet",
                       "teacherSlotAvoidanceSet", "teacherSlotAvoidanceSet", "subjectColorChanged",
                       "subjectColorChanged", "roomAdded", "followsGroupAdded"}));

  const auto& restored = *history.events[4].event.get_if<domain::StateRestored>();
  EXPECT_EQ(restored.to_version, 3u);
  // The demo groups start with 24 students, so finding 29 here shows that the memento already
  // includes a size change.
  const domain::School at_three = domain::School::from_memento(restored.memento);
  const auto* group = at_three.class_groups().front();
  EXPECT_EQ(group->number_of_students, 29);

  const auto& follows = *history.events[11].event.get_if<domain::FollowsGroupAdded>();
  EXPECT_EQ(follows.group_id, demo_id("demo:follows:continuidad"));
  EXPECT_EQ(follows.name, "Continuidad en " + group->name);
  EXPECT_EQ(follows.before, domain::GroupMember::requirement(
                                group->id, group->weekly_subject_requirements[0].subject_id));
  EXPECT_EQ(follows.after, domain::GroupMember::requirement(
                               group->id, group->weekly_subject_requirements[1].subject_id));
  EXPECT_TRUE(follows.allow_break);
}

TEST(DemoHistory, ApplyingTheEventsGivesTheDescribedState) {
  domain::School school = *build_demo_school();
  const DemoHistory history = demo_extra_events(school, kBase);
  // Order matters: the restore comes fifth, after both size changes, and the seven later events
  // build on the state it leaves.
  for (const DemoEvent& event : history.events) school.apply(event.event);
  const auto* group = school.class_groups().front();
  EXPECT_EQ(group->number_of_students, 29);
  const auto* room = school.find_room(demo_id("demo:room:taller2"));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->name, "Taller 2");
  EXPECT_EQ(school.follows_groups().size(), 1u);
  // One colour change comes before the restore and two come after it, yet all three colours must
  // be present at the end.
  EXPECT_EQ(domain::color_to_hex(school.subjects()[0]->color), "#b5532f");
  EXPECT_EQ(domain::color_to_hex(school.subjects()[1]->color), "#3f8a5c");
  EXPECT_EQ(domain::color_to_hex(school.subjects()[2]->color), "#8a5aa5");
  const auto* second_teacher = school.teachers()[1];
  int soft = 0;
  for (const auto& avoidance : school.teacher_slot_avoidances()) {
    if (avoidance.teacher_id == second_teacher->id &&
        avoidance.level == domain::TeacherSlotAvoidanceLevel::Soft) {
      ++soft;
    }
  }
  // A lower bound, because the demo school has soft avoidances of its own and this teacher may
  // already hold some.
  EXPECT_GE(soft, 3);
}

TEST(DemoHistory, ThreeRunsAtVersionsThreeEightAndTwelve) {
  const domain::School school = *build_demo_school();
  const DemoHistory history = demo_extra_events(school, kBase);
  ASSERT_EQ(history.results.size(), 3u);
  struct Expected {
    std::uint64_t version;
    roster::RosterStatus status;
    std::int64_t minutes;
    std::uint32_t placed;
    std::size_t repairs;
  };
  // Runs are dated no earlier than the event with the same number: version 3 shares minute 7200
  // with the third event, version 8 follows the eighth at 5750, and version 12 follows the last at
  // 120. The final run leaves 918 - 915 = 3 sessions unplaced.
  const std::vector<Expected> expected = {
      {3, roster::RosterStatus::Optimal, 7200, 918, 0},
      {8, roster::RosterStatus::Feasible, 2880, 918, 0},
      {12, roster::RosterStatus::Incomplete, 60, 915, 3},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DemoRosterResult& result = history.results[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(result.version, expected[i].version);
    EXPECT_EQ(result.solution.version, expected[i].version);
    EXPECT_EQ(result.summary.version, expected[i].version);
    EXPECT_EQ(result.summary.status, expected[i].status);
    EXPECT_EQ(result.solution.metadata.status, expected[i].status);
    EXPECT_EQ(result.solution.metadata.objective_value, result.summary.objective_value);
    EXPECT_EQ(result.solution.metadata.elapsed_secs, result.summary.elapsed_secs);
    EXPECT_EQ(result.solution.metadata.worst_objective, result.summary.worst_objective);
    EXPECT_EQ(minutes_before_base(*result.summary.solved_at), expected[i].minutes);
    EXPECT_EQ(result.summary.sessions_placed, expected[i].placed);
    EXPECT_EQ(result.summary.sessions_total, 918u);
    EXPECT_EQ(result.solution.repairs.size(), expected[i].repairs);
    // The solutions carry metadata and repairs but no placements, so the placed counts above
    // cannot be recomputed from them.
    EXPECT_TRUE(result.solution.assignments.empty());
  }
  const auto& repairs = history.results[2].solution.repairs;
  const auto* group = school.class_groups().front();
  const auto* third = school.teachers()[2];
  // std::get throws when the repair at this position is of another kind, so the order of the
  // repairs is pinned too.
  EXPECT_EQ(std::get<roster::DropSessions>(repairs[0]),
            (roster::DropSessions{group->name + " · Refuerzo", 2, {}, {}, {}}));
  EXPECT_EQ(std::get<roster::UnblockTeacherSlot>(repairs[1]),
            (roster::UnblockTeacherSlot{third->full_name, 0, "13:30", third->id}));
  EXPECT_EQ(std::get<roster::EaseDailyMinimum>(repairs[2]),
            (roster::EaseDailyMinimum{third->full_name, 2, 1}));
}

TEST(DemoHistory, NothingForASchoolLackingWhatTheHistoryNames) {
  using namespace testing;
  const auto complete = [] {
    TestSchool s;
    s.week(1, 3).add_subject(1).add_subject(2).add_subject(3).add_teacher(1).add_teacher(2);
    s.add_group(1).add_requirement(1, 1, 1).add_requirement(1, 2, 1);
    domain::School school = s.school();
    EXPECT_TRUE(school.apply_checked({domain::TurnAdded{turn(1), "Turn"}}).has_value());
    return school;
  };
  // Control case: the full small school does get twelve events, so an empty history below comes
  // from the one removal.
  EXPECT_EQ(demo_extra_events(complete(), kBase).events.size(), 12u);

  domain::School one_requirement = complete();
  ASSERT_TRUE(one_requirement.apply_checked(
      {domain::WeeklySubjectRequirementRemoved{group(1), subject(2)}}));
  domain::School two_slots = complete();
  ASSERT_TRUE(two_slots.apply_checked({domain::TimeSlotRemoved{slot(3)}}));
  // No requirement uses subject 3, so the group keeps both of its requirements and only the
  // subject count drops.
  domain::School two_subjects = complete();
  ASSERT_TRUE(two_subjects.apply_checked({domain::SubjectRemoved{subject(3)}}));
  for (const domain::School* school : {&one_requirement, &two_slots, &two_subjects}) {
    const DemoHistory history = demo_extra_events(*school, kBase);
    // All or nothing: one missing piece leaves out the events and the results together, not just
    // the entries that need it.
    EXPECT_TRUE(history.events.empty());
    EXPECT_TRUE(history.results.empty());
  }
}

}  // namespace
}  // namespace tessaryn::application
