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

}  // namespace
}  // namespace tessaryn::cp_sat
