// The local search on full weeks: every slot taken, so that a lesson moves to another slot only
// through several moves together.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/local_search.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "cp_sat/tests/model_checker.hpp"

namespace tessaryn::cp_sat {
namespace {

// A placement of a lesson in a slot; with `occupies`, the slot's clash rows read a copy of it
// (placement - copy = 0), so that moving the lesson takes four moves instead of two.
struct Placement {
  Literal placed;
  Literal occupies;
};

Placement new_placement(ModelBuilder& builder, bool through_copy) {
  const Literal placed = builder.new_bool_var();
  if (!through_copy) return {placed, placed};
  const Literal occupies = builder.new_bool_var();
  LinearExpr same = LinearExpr::from_weighted_literal(placed, 1);
  same.add_expr(LinearExpr::from_weighted_literal(occupies, -1));
  builder.add_linear_constraint(std::move(same), 0, 0);
  return {placed, occupies};
}

using ClashLists = std::vector<std::vector<Literal>>;  // [slot]: one teacher's placements

// A lesson held `times` in the week, its placement in each slot (some through a copy) entered
// in its teacher's clash lists.
std::vector<Placement> place_lesson(ModelBuilder& builder, std::mt19937& random,
                                    ClashLists& teacher_clashes, int times) {
  std::vector<Placement> placements;
  LinearExpr count;
  for (std::vector<Literal>& clashes : teacher_clashes) {
    placements.push_back(new_placement(builder, random() % 2 == 0));
    count.add_literal(placements.back().placed);
    clashes.push_back(placements.back().occupies);
  }
  builder.add_linear_constraint(std::move(count), times, times);
  return placements;
}

// Every slot of the class group holds exactly one of its lessons.
void fill_every_slot(ModelBuilder& builder, const std::vector<std::vector<Placement>>& lessons) {
  for (std::size_t slot = 0; slot < lessons.front().size(); ++slot) {
    LinearExpr taken;
    for (const auto& lesson : lessons) taken.add_literal(lesson[slot].occupies);
    builder.add_linear_constraint(std::move(taken), 1, 1);
  }
}

void forbid_clashes(ModelBuilder& builder, const std::vector<ClashLists>& teachers) {
  for (const ClashLists& slots : teachers) {
    for (const std::vector<Literal>& placements : slots) {
      if (placements.size() > 1) builder.add_constraint(AtMostOne{placements});
    }
  }
}

// Class groups whose every slot holds one of their lessons, the lessons' teachers shared
// between class groups, built around a roster drawn first so that one exists. Nothing is
// hinted.
CpModelProto shared_teachers_week(std::uint32_t seed) {
  constexpr int kGroups = 6;
  constexpr int kSlots = 10;
  constexpr int kLessonsPerGroup = 4;
  std::mt19937 random(seed);
  ModelBuilder builder;
  std::vector<std::vector<bool>> teacher_busy;  // [teacher][slot] in the drawn roster
  std::vector<ClashLists> teachers;
  for (int group = 0; group < kGroups; ++group) {
    std::vector<int> lesson_of_slot(kSlots);
    for (int slot = 0; slot < kSlots; ++slot) lesson_of_slot[slot] = slot % kLessonsPerGroup;
    std::shuffle(lesson_of_slot.begin(), lesson_of_slot.end(), random);
    std::vector<std::vector<Placement>> lessons;
    for (int lesson = 0; lesson < kLessonsPerGroup; ++lesson) {
      // The first teacher free in every slot of the lesson, or a new one.
      std::size_t teacher = 0;
      const auto free_for_lesson = [&](std::size_t candidate) {
        for (int slot = 0; slot < kSlots; ++slot) {
          if (lesson_of_slot[slot] == lesson && teacher_busy[candidate][slot]) return false;
        }
        return true;
      };
      while (teacher < teacher_busy.size() && !free_for_lesson(teacher)) ++teacher;
      if (teacher == teacher_busy.size()) {
        teacher_busy.emplace_back(kSlots, false);
        teachers.emplace_back(kSlots);
      }
      for (int slot = 0; slot < kSlots; ++slot) {
        if (lesson_of_slot[slot] == lesson) teacher_busy[teacher][slot] = true;
      }
      const int times = kSlots / kLessonsPerGroup + (lesson < kSlots % kLessonsPerGroup ? 1 : 0);
      lessons.push_back(place_lesson(builder, random, teachers[teacher], times));
    }
    fill_every_slot(builder, lessons);
  }
  forbid_clashes(builder, teachers);
  return builder.model();
}

// As many class groups as teachers, each class group with each teacher twice in a week of
// twice as many slots as teachers: every slot of every class group and every teacher taken.
CpModelProto every_teacher_busy_week(std::uint32_t seed) {
  constexpr int kTeachers = 8;
  constexpr int kTimes = 2;
  std::mt19937 random(seed);
  ModelBuilder builder;
  std::vector<ClashLists> teachers(kTeachers, ClashLists(kTeachers * kTimes));
  for (int group = 0; group < kTeachers; ++group) {
    std::vector<std::vector<Placement>> lessons;
    for (ClashLists& teacher : teachers) {
      lessons.push_back(place_lesson(builder, random, teacher, kTimes));
    }
    fill_every_slot(builder, lessons);
  }
  forbid_clashes(builder, teachers);
  return builder.model();
}

TEST(LocalSearchTest, FindsFullWeeksAndRepeatsItselfForOneSeed) {
  // Every move of a lesson breaks a row on its own: the search lives on compound moves, and a
  // chain undone wrongly would leave counts that report a broken roster as a solution.
  const struct {
    const char* shape;
    CpModelProto (*make)(std::uint32_t seed);
  } shapes[] = {{"shared teachers", shared_teachers_week},
                {"every teacher busy", every_teacher_busy_week}};
  for (const auto& [shape, make] : shapes) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
      const CpModelProto model = make(seed);
      std::vector<std::vector<std::int64_t>> first_solutions;
      for (int attempt = 0; attempt < 2; ++attempt) {
        engine::LocalSearch search(model, engine::propagate_domains(model), seed);
        std::optional<std::vector<std::int64_t>> found;
        const auto sink = [&](std::span<const std::int64_t> values, engine::Int128) {
          found.emplace(values.begin(), values.end());
        };
        for (int round = 0; round < 1000 && !found && search.run(1000, sink); ++round) {
        }
        ASSERT_TRUE(found) << shape << ", seed " << seed;
        EXPECT_EQ(testing::find_violation(model, *found), std::nullopt)
            << shape << ", seed " << seed;
        first_solutions.push_back(std::move(*found));
      }
      EXPECT_EQ(first_solutions[0], first_solutions[1]) << shape << ", seed " << seed;
    }
  }
}

// A full week with a price on every placement: after its first roster the search finds a
// cheaper one, though every other roster lies four moves or more away (single moves alone found
// none in a million).
TEST(LocalSearchTest, FindsCheaperFullWeeksAfterItsFirstSolution) {
  for (const std::uint32_t seed : {2u, 3u}) {
    CpModelProto model = every_teacher_busy_week(seed);
    std::mt19937 random(seed);
    for (int var = 0; var < model.variables_size(); ++var) {
      model.mutable_objective()->add_vars(var);
      model.mutable_objective()->add_coeffs(1 + static_cast<std::int64_t>(random() % 9));
    }
    engine::LocalSearch search(model, engine::propagate_domains(model), seed);
    std::vector<engine::Int128> objectives;
    const auto sink = [&](std::span<const std::int64_t> values, engine::Int128 objective) {
      EXPECT_EQ(testing::find_violation(model, values), std::nullopt) << "seed " << seed;
      objectives.push_back(objective);
    };
    for (int round = 0; round < 1000 && objectives.size() < 2 && search.run(1000, sink);
         ++round) {
    }
    ASSERT_GE(objectives.size(), 2u) << "seed " << seed;
    EXPECT_LT(objectives[1], objectives[0]) << "seed " << seed;
  }
}

// A class group whose day of six periods is taken by three lessons, each twice and each with a
// teacher of its own; the first teacher's idle periods between its first and last busy one are
// added to `idle_periods` as the optimizer prices them: a period is within the day once one at
// or before it is busy ("before") and one at or after it ("after"), and idle within it
// otherwise. Hinted with the first teacher's lessons at the day's two ends, every period
// between them idle.
void add_day_with_a_teacher_far_apart(ModelBuilder& builder, LinearExpr& idle_periods) {
  constexpr int kPeriods = 6;
  const int hinted_period[3][2] = {{0, kPeriods - 1}, {1, 2}, {3, 4}};
  std::vector<LinearExpr> taken(kPeriods);
  std::vector<Literal> first_teacher(kPeriods);
  for (int lesson = 0; lesson < 3; ++lesson) {
    LinearExpr count;
    for (int period = 0; period < kPeriods; ++period) {
      const Literal placed = builder.new_bool_var();
      count.add_literal(placed);
      taken[period].add_literal(placed);
      if (lesson == 0) first_teacher[period] = placed;
      const bool hinted = period == hinted_period[lesson][0] || period == hinted_period[lesson][1];
      builder.add_hint(placed, hinted ? 1 : 0);
    }
    builder.add_linear_constraint(std::move(count), 2, 2);
  }
  for (int period = 0; period < kPeriods; ++period) {
    builder.add_linear_constraint(std::move(taken[period]), 1, 1);
  }
  std::vector<Literal> before(kPeriods);
  std::vector<Literal> after(kPeriods);
  for (int period = 0; period < kPeriods; ++period) {
    before[period] = builder.new_bool_var();
    builder.add_hint(before[period], 1);
    builder.add_ge(before[period], first_teacher[period]);
    if (period > 0) builder.add_ge(before[period], before[period - 1]);
  }
  for (int period = kPeriods; period-- > 0;) {
    after[period] = builder.new_bool_var();
    builder.add_hint(after[period], 1);
    builder.add_ge(after[period], first_teacher[period]);
    if (period + 1 < kPeriods) builder.add_ge(after[period], after[period + 1]);
  }
  for (int period = 1; period + 1 < kPeriods; ++period) {
    const Literal idle = builder.new_bool_var();
    builder.add_hint(idle, 1);
    // idle >= before + after - busy - 1
    LinearExpr rule = LinearExpr::from_weighted_literal(idle, 1);
    rule.add_expr(LinearExpr::neg(LinearExpr::from_weighted_literal(before[period], 1)));
    rule.add_expr(LinearExpr::neg(LinearExpr::from_weighted_literal(after[period], 1)));
    rule.add_expr(LinearExpr::from_weighted_literal(first_teacher[period], 1));
    builder.add_linear_constraint(std::move(rule), -1, ModelBuilder::kNoUpperBound);
    idle_periods.add_expr(LinearExpr::from_weighted_literal(idle, 1));
  }
}

// That many such class groups, their idle periods the objective.
CpModelProto full_days_with_a_teacher_far_apart(int class_groups) {
  ModelBuilder builder;
  LinearExpr idle_periods;
  for (int group = 0; group < class_groups; ++group) {
    add_day_with_a_teacher_far_apart(builder, idle_periods);
  }
  builder.minimize(std::move(idle_periods));
  return builder.model();
}

// The objective's row holds only the idle periods, and lowering one breaks its rule until the
// lessons of two teachers have swapped periods and the day's ends have followed: from the
// hinted days the search finds them without idle periods, every solution on the way whole.
TEST(LocalSearchTest, ClosesATeachersIdlePeriodsBySwappingLessons) {
  constexpr int kClassGroups = 30;
  const CpModelProto days = full_days_with_a_teacher_far_apart(kClassGroups);
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    engine::LocalSearch search(days, engine::propagate_domains(days), seed);
    std::vector<engine::Int128> objectives;
    const auto sink = [&](std::span<const std::int64_t> values, engine::Int128 objective) {
      EXPECT_EQ(testing::find_violation(days, values), std::nullopt) << "seed " << seed;
      objectives.push_back(objective);
    };
    for (int round = 0; round < 200 && search.run(1000, sink); ++round) {
    }
    ASSERT_FALSE(objectives.empty()) << "seed " << seed;
    EXPECT_EQ(objectives.front(), 4 * kClassGroups) << "seed " << seed;
    EXPECT_EQ(objectives.back(), 0) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tessaryn::cp_sat
