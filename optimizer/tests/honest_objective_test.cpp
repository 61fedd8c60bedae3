// The objective a run reports is its roster's own cost: what the rules and wishes charge for the
// roster's sessions, read from the school and the roster alone, whichever solve kept it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "optimizer/tests/roster_cost.hpp"
#include "optimizer/tests/roster_hard_rules.hpp"
#include "optimizer/tests/run_roster.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// The small school with every rule family and wish on: fixed blocks with a free day between
// them, a simultaneous and a follows group, an independent activity that counts as teaching,
// a Soft avoidance, the daily minimum and weekly cap, compact days and load balance, and
// solver-balance levels of the variant.
OptimizerInput every_family_school(int variant) {
  OptimizerInput input = small_school(3);
  auto& objectives = input.rostering_objectives;
  objectives.compact_teacher_days.enabled = true;
  objectives.compact_group_days.enabled = true;
  objectives.balance_teacher_load.enabled = true;
  objectives.min_daily_teaching_slots = {true, 1 + variant % 2};
  objectives.max_weekly_in_school_slots = {true, 12, false};
  objectives.solver_balance = {static_cast<std::uint8_t>(1 + variant % 3), 3, 1, 2,
                               static_cast<std::uint8_t>(variant % 5)};
  input.class_groups[2].weekly_subject_requirements[2].block_pattern =
      domain::BlockPattern::fixed_blocks({2, 1}, {1});
  input.simultaneous_groups.push_back(
      InputSimultaneousGroup{"Together",
                             {domain::GroupMember::requirement(id(400), id(200)),
                              domain::GroupMember::requirement(id(401), id(200))},
                             id(700)});
  input.follows_groups.push_back(
      InputFollowsGroup{"Then", id(701), domain::GroupMember::requirement(id(401), id(201)),
                        domain::GroupMember::requirement(id(401), id(202)), true});
  input.complementary_activities.push_back(
      InputComplementaryActivity{"Tutoring",
                                 {id(102), id(103)},
                                 id(601),
                                 2,
                                 domain::ComplementaryScheduling::Independent,
                                 true});
  input.teacher_slot_avoidances.push_back(
      {input.time_slots[8], id(102), domain::TeacherSlotAvoidanceLevel::Soft});
  return input;
}

TEST(HonestObjectiveTest, ReportedObjectiveIsTheRostersOwnCost) {
  for (int variant = 0; variant < 3; ++variant) {
    for (const bool stop_at_first : {false, true}) {
      SCOPED_TRACE("variant " + std::to_string(variant) +
                   (stop_at_first ? ", stopped at its first roster" : ", whole run"));
      const OptimizerInput input = every_family_school(variant);
      const auto [roster, progress] = run_roster(input, 4.0, stop_at_first);
      ASSERT_TRUE(roster.metadata.status == roster::RosterStatus::Feasible ||
                  roster.metadata.status == roster::RosterStatus::Optimal ||
                  roster.metadata.status == roster::RosterStatus::Incomplete);
      EXPECT_TRUE(roster_rule_breaks(input, roster).empty());
      const RosterCost cost(input, roster);
      EXPECT_EQ(roster.metadata.objective_value, static_cast<double>(cost.total()))
          << "penalty " << cost.penalty() << ", preferences " << cost.preferences();
      // Every progress event is the same measure: the roster kept is one of them.
      EXPECT_NE(std::ranges::find(progress, roster.metadata.objective_value), progress.end());
      EXPECT_GT(cost.preferences(), 0);
    }
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
