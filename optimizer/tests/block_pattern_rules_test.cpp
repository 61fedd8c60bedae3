#include "optimizer/src/model/block_patterns.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "cp_sat/tests/model_checker.hpp"
#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;
using cp_sat::testing::find_violation;
using domain::DayOfWeek;

// Days of n periods each with one series literal per period (variables 0 .. days * n - 1, day by
// day).
struct Days {
  cp_sat::ModelBuilder model;
  DayIndex days;
  SeriesLiterals series;

  Days(int day_count, int periods) {
    for (int d = 0; d < day_count; ++d) {
      const auto day = static_cast<DayOfWeek>(d);
      for (int p = 0; p < periods; ++p) {
        const InputSlot slot = class_slot(day, static_cast<std::uint32_t>(8 + p));
        days[day].push_back(slot);
        series[slot].push_back(model.new_bool_var());
      }
    }
  }
};

// The maximal runs of the mask's set bits as (start, length).
std::vector<std::pair<int, int>> runs_of(unsigned mask, int periods) {
  std::vector<std::pair<int, int>> runs;
  for (int p = 0; p < periods; ++p) {
    if (!(mask >> p & 1U) || (p > 0 && (mask >> (p - 1) & 1U))) continue;
    int length = 0;
    while (p + length < periods && (mask >> (p + length) & 1U)) ++length;
    runs.emplace_back(p, length);
  }
  return runs;
}

TEST(BlockPatternRulesTest, RunsForEveryOccupancy) {
  struct Case {
    int days;
    int periods;
    std::vector<std::uint8_t> blocks;
  };
  for (const Case& c : {Case{1, 1, {1}}, Case{1, 2, {2}}, Case{1, 3, {2, 1}}, Case{1, 3, {}},
                        Case{1, 5, {2, 2, 1}}, Case{1, 6, {3, 2, 2}}, Case{1, 6, {0, 7}},
                        Case{2, 3, {2, 1}}, Case{2, 3, {2, 2}}, Case{3, 2, {1, 2}}}) {
    SCOPED_TRACE(::testing::Message() << c.days << " days of " << c.periods);
    Days week(c.days, c.periods);
    add_fixed_block_runs(week.model, week.days, week.series, c.blocks);
    const int lessons = c.days * c.periods;
    const int variables = week.model.model().variables_size();
    const int helpers = variables - lessons;
    ASSERT_LE(helpers, 12);
    for (unsigned mask = 0; mask < (1U << lessons); ++mask) {
      std::map<int, int> per_length;
      bool allowed = true;
      for (int d = 0; d < c.days; ++d) {
        const auto runs = runs_of(mask >> (d * c.periods) & ((1U << c.periods) - 1), c.periods);
        allowed = allowed && runs.size() <= 1;
        for (const auto& run : runs) ++per_length[run.second];
      }
      for (const auto& [length, count] : per_length) {
        allowed =
            allowed && count <= std::ranges::count(c.blocks, static_cast<std::uint8_t>(length));
      }
      // The helper variables follow from the lessons: one way to set them when the lessons
      // keep the rule, none when they break it.
      int completions = 0;
      for (unsigned helper = 0; helper < (1U << helpers); ++helper) {
        std::vector<std::int64_t> values(static_cast<std::size_t>(variables), 0);
        for (int i = 0; i < lessons; ++i) values[static_cast<std::size_t>(i)] = mask >> i & 1U;
        for (int h = 0; h < helpers; ++h) {
          values[static_cast<std::size_t>(lessons + h)] = helper >> h & 1U;
        }
        if (!find_violation(week.model.model(), values)) ++completions;
      }
      EXPECT_EQ(completions, allowed ? 1 : 0) << "mask " << mask;
    }
  }
}

TEST(BlockPatternRulesTest, FreeDaysBetweenBlocksCostPerMissingLevel) {
  struct Case {
    std::size_t blocks;
    std::vector<std::uint8_t> gaps;
    std::vector<int> lesson_days;
    std::int64_t cheapest;
  };
  const std::vector<Case> cases = {
      {2, {1}, {0, 1}, 500},  // Monday and Tuesday: no free day between
      {2, {1}, {0, 2}, 0},    // Wednesday leaves one free day
      {2, {2}, {0, 2}, 500},  // two wanted, one free day: level 2 broken
      {2, {2}, {0, 4}, 0},
      {3, {1, 1}, {0, 1, 2}, 1000},  // three blocks in a row: both levels broken
      {3, {1, 1}, {0, 2, 4}, 0},
      {2, {1}, {3}, 0},     // fewer lesson days than blocks
      {2, {0}, {0, 1}, 0},  // no free days wanted: nothing added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lesson_days.size());
    cp_sat::ModelBuilder model;
    DayIndex days;
    SeriesLiterals series;
    for (int d = 0; d < 5; ++d) {
      const InputSlot slot = class_slot(static_cast<DayOfWeek>(d), 8);
      days[slot.day_of_week].push_back(slot);
      series[slot].push_back(model.new_bool_var());
    }
    cp_sat::LinearExpr objective;
    add_gap_day_penalty(model, days, series, c.blocks, c.gaps, 500, objective);
    const int variables = model.model().variables_size();
    // Presence variables are the five after the lessons (in day-index order); violation
    // variables follow. Try every assignment of the violation variables.
    std::int64_t cheapest = INT64_MAX;
    const int levels = variables - 5 - (variables > 5 ? 5 : 0);
    for (unsigned violated = 0; violated < (1U << std::max(levels, 0)); ++violated) {
      std::vector<std::int64_t> values(static_cast<std::size_t>(variables), 0);
      for (int d : c.lesson_days) values[static_cast<std::size_t>(d)] = 1;
      if (variables > 5) {
        // Presence: the variable of each day is set when the day has a lesson.
        int index = 5;
        for (const auto& [day, slots] : days) {
          (void)slots;
          values[static_cast<std::size_t>(index++)] =
              std::ranges::count(c.lesson_days, static_cast<int>(day)) > 0 ? 1 : 0;
        }
      }
      for (int level = 0; level < levels; ++level) {
        values[static_cast<std::size_t>(10 + level)] = violated >> level & 1U;
      }
      if (find_violation(model.model(), values)) continue;
      std::int64_t cost = objective.constant();
      for (std::size_t i = 0; i < objective.size(); ++i) {
        cost += objective.coeffs()[i] * values[static_cast<std::size_t>(objective.vars()[i])];
      }
      cheapest = std::min(cheapest, cost);
    }
    EXPECT_EQ(cheapest, c.cheapest);
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
