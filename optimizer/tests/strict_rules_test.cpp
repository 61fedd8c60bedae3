#include "optimizer/src/model/strict_rules.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"
#include "optimizer/tests/hard_rules.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

bool solved(const cp_sat::CpSolverResponse& response) {
  return response.status() == cp_sat::OPTIMAL || response.status() == cp_sat::FEASIBLE;
}

struct StrictCase {
  std::string name;
  std::function<void(OptimizerInput&)> change;
};

// Weeks that are full or nearly so, so that the rows of the busy slots are added: class group
// 402 with its 11 lessons in 13 or in exactly 11 usable slots, teacher 104 with 9 lessons in
// 10 or in exactly 9 slots that are not Blocked.
const std::vector<StrictCase>& strict_cases() {
  static const std::vector<StrictCase> cases = {
      {"a nearly full class group",
       [](OptimizerInput& input) {
         block_class_group(input, 402, {3, 3, 3, 2, 2});
       }},
      {"a full class group",
       [](OptimizerInput& input) {
         block_class_group(input, 402, {3, 2, 2, 2, 2});
       }},
      {"a nearly full teacher",
       [](OptimizerInput& input) {
         block_teacher(input, 104, {2, 2, 2, 2, 2});
       }},
      {"a full teacher",
       [](OptimizerInput& input) {
         block_teacher(input, 104, {2, 2, 2, 2, 1});
       }},
  };
  return cases;
}

OptimizerInput school_of(const StrictCase& strict_case) {
  OptimizerInput input = small_school(3);
  strict_case.change(input);
  return input;
}

TEST(StrictRulesTest, EveryRosterThatKeepsEveryRuleStaysASolution) {
  // A roster of the elastic model that pays no penalty, with every placement fixed, still
  // solves the model that holds every rule: its rows cut off no such roster.
  for (const StrictCase& strict_case : strict_cases()) {
    SCOPED_TRACE(strict_case.name);
    const OptimizerInput input = school_of(strict_case);
    auto elastic = build_model(input, false, {});
    ASSERT_TRUE(elastic.has_value());
    elastic->builder.minimize(elastic->penalty_objective);
    const cp_sat::CpSolverResponse roster =
        cp_sat::CpSatSession().solve(elastic->builder.model(), solver_parameters(5.0)).value();
    ASSERT_EQ(roster.status(), cp_sat::OPTIMAL);
    ASSERT_EQ(roster.objective_value(), 0.0);

    auto strict = build_model(input, false, {});
    ASSERT_TRUE(strict.has_value());
    const int elastic_variables = strict->builder.model().variables_size();
    ASSERT_TRUE(hold_every_rule(*strict, input));
    EXPECT_GT(strict->builder.model().constraints_size(),
              elastic->builder.model().constraints_size());
    for (int var = 0; var < elastic_variables; ++var) {
      auto* domain = strict->builder.mutable_model().mutable_variables(var)->mutable_domain();
      domain->Set(0, roster.solution(var));
      domain->Set(1, roster.solution(var));
    }
    const cp_sat::CpSolverResponse fixed =
        cp_sat::CpSatSession().solve(strict->builder.model(), solver_parameters(5.0)).value();
    EXPECT_TRUE(solved(fixed)) << fixed.solution_info();
  }
}

TEST(StrictRulesTest, ItsRostersKeepEveryRule) {
  for (const StrictCase& strict_case : strict_cases()) {
    SCOPED_TRACE(strict_case.name);
    const OptimizerInput input = school_of(strict_case);
    auto model = build_model(input, false, {});
    ASSERT_TRUE(model.has_value());
    ASSERT_TRUE(hold_every_rule(*model, input));
    model->builder.minimize(model->penalty_objective);
    const cp_sat::CpSolverResponse response =
        cp_sat::CpSatSession().solve(model->builder.model(), solver_parameters(5.0)).value();
    ASSERT_TRUE(solved(response)) << response.solution_info();
    const std::vector<std::int64_t> values(response.solution().begin(), response.solution().end());
    EXPECT_TRUE(broken_hard_rules(input, model->vars, values).empty());
    for (const Relaxation& relaxation : model->relaxations) {
      EXPECT_EQ(values[static_cast<std::size_t>(relaxation.literal())], 0);
    }
  }
}

TEST(StrictRulesTest, ASchoolThatMustBendARuleHasNoStrictRoster) {
  // More lessons than two class groups' weeks hold: the strict model is infeasible; counts
  // beyond the week leave the model as it was.
  const OptimizerInput tight = small_school(4, 7);
  auto model = build_model(tight, false, {});
  ASSERT_TRUE(model.has_value());
  ASSERT_TRUE(hold_every_rule(*model, tight));
  model->builder.minimize(model->penalty_objective);
  EXPECT_EQ(cp_sat::CpSatSession().solve(model->builder.model(), solver_parameters(5.0))->status(),
            cp_sat::INFEASIBLE);

  OptimizerInput beyond = small_school(2);
  beyond.class_groups[0].weekly_subject_requirements[0].weekly_slots_required = 2'000'000'000;
  auto unchanged = build_model(beyond, false, {});
  ASSERT_TRUE(unchanged.has_value());
  const std::string before = unchanged->builder.model().SerializeAsString();
  EXPECT_FALSE(hold_every_rule(*unchanged, beyond));
  EXPECT_TRUE(unchanged->builder.model().SerializeAsString() == before);
}

// Teacher 104 with its 9 lessons in 8 slots that are not Blocked; class group 402 with its 11
// lessons in 10 usable slots.
OptimizerInput overloaded_teacher() {
  OptimizerInput input = small_school(3);
  block_teacher(input, 104, {2, 2, 2, 1, 1});
  return input;
}
OptimizerInput overloaded_class_group() {
  OptimizerInput input = small_school(3);
  block_class_group(input, 402, {3, 2, 2, 2, 1});
  return input;
}

TEST(StrictRulesTest, OverloadsAreTheLessonsBeyondTheSlots) {
  struct Case {
    std::string name;
    OptimizerInput input;
    Overloads::Excess teachers;
    Overloads::Excess teachers_beyond_every_slot;
    Overloads::Excess class_groups;
  };
  OptimizerInput crowded = small_school(3);
  for (std::uint16_t group : {400, 401, 402}) block_class_group(crowded, group, {1, 1, 1, 1, 1});
  const std::vector<Case> cases = {
      {"room for every lesson", small_school(3), {}, {}, {}},
      {"a teacher short of slots that are not Blocked",
       overloaded_teacher(),
       {{id(104), 1}},
       {},
       {}},
      {"a class group short of slots", overloaded_class_group(), {}, {}, {{id(402), 1}}},
      {"a teacher's doubles with no room between Blocked slots",
       doubles_between_blocked_slots(),
       {{id(104), 3}},
       {},
       {}},
      // Teachers 100-102 have slots of on-call duty or the staff meeting beside them.
      {"teachers short of every slot",
       crowded,
       {{id(103), 1}, {id(104), 4}},
       {{id(103), 1}, {id(104), 4}},
       {{id(400), 8}, {id(401), 8}, {id(402), 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = build_model(c.input, false, {});
    ASSERT_TRUE(model.has_value());
    const Overloads found = overloads(*model, c.input);
    EXPECT_EQ(found.teachers, c.teachers);
    EXPECT_EQ(found.teachers_beyond_every_slot, c.teachers_beyond_every_slot);
    EXPECT_EQ(found.class_groups, c.class_groups);
    EXPECT_EQ(found.lessons_must_drop(),
              !c.teachers_beyond_every_slot.empty() || !c.class_groups.empty());
  }
}

TEST(StrictRulesTest, AnOverloadBendsOnlyItsOwnRuleAndOnlyAsFarAsItMust) {
  // Held to every rule but the overloaded one's, the best roster uses one Blocked slot of
  // teacher 104 (three beside its doubles) or misses one lesson of class group 402, and bends
  // nothing else.
  struct Case {
    std::string name;
    OptimizerInput input;
    std::function<bool(const Relaxation&)> may_bend;
    std::int64_t bends = 1;
  };
  const auto teacher_104_blocked = [](const Relaxation& r) {
    const auto* blocked = std::get_if<BlockedSlotRelaxation>(&r);
    return blocked != nullptr && blocked->teacher_id == id(104);
  };
  const std::vector<Case> cases = {
      {"teacher", overloaded_teacher(), teacher_104_blocked},
      // One Blocked slot beside each of the three doubles.
      {"teacher's doubles", doubles_between_blocked_slots(), teacher_104_blocked, 3},
      {"class group", overloaded_class_group(),
       [](const Relaxation& r) {
         const auto* shortfall = std::get_if<LessonShortfallRelaxation>(&r);
         return shortfall != nullptr && shortfall->owner_id == id(402);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = build_model(c.input, false, {});
    ASSERT_TRUE(model.has_value());
    ASSERT_TRUE(hold_every_rule(*model, c.input, overloads(*model, c.input)));
    model->builder.minimize(model->penalty_objective);
    const cp_sat::CpSolverResponse response =
        cp_sat::CpSatSession().solve(model->builder.model(), solver_parameters(10.0)).value();
    ASSERT_EQ(response.status(), cp_sat::OPTIMAL) << response.solution_info();
    const std::vector<std::int64_t> values(response.solution().begin(), response.solution().end());
    EXPECT_TRUE(broken_hard_rules(c.input, model->vars, values).empty());
    std::int64_t bent = 0;
    for (const Relaxation& relaxation : model->relaxations) {
      const std::int64_t value = values[static_cast<std::size_t>(relaxation.literal())];
      if (!c.may_bend(relaxation)) {
        EXPECT_EQ(value, 0);
      }
      bent += value;
    }
    EXPECT_EQ(bent, c.bends);
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
