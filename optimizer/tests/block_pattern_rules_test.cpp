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

// One day of n periods with one series literal per period (variables 0 .. n-1).
struct OneDay {
  cp_sat::ModelBuilder model;
  DayIndex days;
  SeriesLiterals series;

  explicit OneDay(int periods) {
    for (int p = 0; p < periods; ++p) {
      const InputSlot slot = class_slot(DayOfWeek::Monday, static_cast<std::uint32_t>(8 + p));
      days[DayOfWeek::Monday].push_back(slot);
      series[slot].push_back(model.new_bool_var());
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

TEST(BlockPatternRulesTest, RunsOfOneDayForEveryOccupancy) {
  struct Case {
    int periods;
    std::vector<std::uint8_t> blocks;
  };
  for (const Case& c : {Case{1, {1}}, Case{2, {2}}, Case{3, {2, 1}}, Case{3, {}},
                        Case{6, {3, 2, 2}}, Case{6, {0, 7}}}) {
    SCOPED_TRACE(c.periods);
    OneDay day(c.periods);
    add_fixed_block_runs(day.model, day.days, day.series, c.blocks);
    const int n = c.periods;
    ASSERT_EQ(day.model.model().variables_size(), n + n * (n + 1) / 2);
    // Run variables follow the series literals in (start, length) order.
    std::map<std::pair<int, int>, int> run_index;
    int next = n;
    for (int s = 0; s < n; ++s) {
      for (int length = 1; length <= n - s; ++length) run_index[{s, length}] = next++;
    }
    for (unsigned mask = 0; mask < (1U << n); ++mask) {
      std::vector<std::int64_t> values(static_cast<std::size_t>(next), 0);
      for (int p = 0; p < n; ++p) values[static_cast<std::size_t>(p)] = mask >> p & 1U;
      const auto runs = runs_of(mask, n);
      std::map<int, int> per_length;
      for (const auto& run : runs) {
        values[static_cast<std::size_t>(run_index[run])] = 1;
        ++per_length[run.second];
      }
      bool allowed = runs.size() <= 1;
      for (const auto& [length, count] : per_length) {
        allowed =
            allowed && count <= std::ranges::count(c.blocks, static_cast<std::uint8_t>(length));
      }
      EXPECT_EQ(!find_violation(day.model.model(), values).has_value(), allowed) << "mask " << mask;
      // The run variables are fully reified: flipping any one breaks a rule.
      for (const auto& [run, index] : run_index) {
        std::vector<std::int64_t> flipped = values;
        flipped[static_cast<std::size_t>(index)] ^= 1;
        EXPECT_TRUE(find_violation(day.model.model(), flipped).has_value()) << "mask " << mask;
      }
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
