// On generated schools with every rule family on, the objective a run reports is its roster's
// own cost, read from the school and the roster alone, whether the run ends with the
// preference solve or is stopped at its first roster.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bench/generated_school.hpp"
#include "optimizer/src/input/build_optimizer_input.hpp"
#include "optimizer/tests/roster_cost.hpp"
#include "optimizer/tests/roster_hard_rules.hpp"
#include "optimizer/tests/run_roster.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

TEST(GeneratedSchoolCostTest, ReportedObjectiveIsTheRostersOwnCost) {
  for (const int class_groups : {6, 20}) {
    for (const bool stop_at_first : {false, true}) {
      SCOPED_TRACE(std::to_string(class_groups) + " class groups" +
                   (stop_at_first ? ", stopped at its first roster" : ", whole run"));
      const OptimizerInput input =
          build_optimizer_input(bench::generated_school(class_groups, 1, {true, true, true}));
      const auto [roster, progress] = run_roster(input, 6.0, stop_at_first);
      ASSERT_FALSE(roster.assignments.empty());
      EXPECT_TRUE(roster_rule_breaks(input, roster).empty());
      const RosterCost cost(input, roster);
      EXPECT_EQ(roster.metadata.objective_value, static_cast<double>(cost.total()))
          << "penalty " << cost.penalty() << ", preferences " << cost.preferences();
      // Every progress event is the same measure: the roster kept is one of them.
      EXPECT_NE(std::ranges::find(progress, roster.metadata.objective_value), progress.end());
    }
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
