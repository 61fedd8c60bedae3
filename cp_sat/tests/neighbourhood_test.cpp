// The neighbourhoods of the large-neighbourhood rounds grow through narrow constraints only.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/neighbourhood.hpp"
#include "cp_sat/src/model/model_builder.hpp"

namespace tessaryn::cp_sat {
namespace {

// Constraint rows of the given widths over variables of their own.
CpModelProto rows_of_widths(const std::vector<int>& widths) {
  ModelBuilder builder;
  for (const int width : widths) {
    LinearExpr row;
    for (int term = 0; term < width; ++term) row.add_literal(builder.new_bool_var());
    builder.add_linear_constraint(std::move(row), ModelBuilder::kNoLowerBound, 1);
  }
  return builder.model();
}

TEST(NeighbourhoodTest, WidestCrossedIsTwiceTheRowOfTheMedianTerm) {
  struct Case {
    const char* name;
    std::vector<int> widths;
    std::int32_t widest;
  };
  const Case cases[] = {
      {"no rows", {}, 0},
      {"one row", {7}, 14},
      {"equal rows", {5, 5, 5, 5}, 10},
      // 12 of the 23 terms are in rows of two: the wide row is not crossed.
      {"many narrow rows and a wide one", {2, 2, 2, 2, 2, 2, 11}, 4},
      // Most terms are in the wide rows: they are crossed.
      {"a few narrow rows and wide ones", {2, 2, 40, 40}, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CpModelProto model = rows_of_widths(c.widths);
    EXPECT_EQ(engine::widest_crossed_constraint(engine::LinearRows(model)), c.widest);
  }
}

// Ten lessons a0..a9 in a chain of rows of two (a_i + a_{i+1} <= 1), and a wide row over a0 and
// ten others x0..x9; the objective pays for every a at 1.
struct ChainAndWideRow {
  CpModelProto model;
  std::vector<int> chain;
  std::vector<int> others;
};

ChainAndWideRow chain_and_wide_row() {
  ModelBuilder builder;
  std::vector<Literal> a;
  std::vector<Literal> x;
  for (int i = 0; i < 10; ++i) a.push_back(builder.new_bool_var());
  for (int i = 0; i < 10; ++i) x.push_back(builder.new_bool_var());
  for (int i = 0; i + 1 < 10; ++i) {
    LinearExpr pair;
    pair.add_literal(a[i]);
    pair.add_literal(a[i + 1]);
    builder.add_linear_constraint(std::move(pair), ModelBuilder::kNoLowerBound, 1);
  }
  LinearExpr wide;
  wide.add_literal(a[0]);
  for (Literal literal : x) wide.add_literal(literal);
  builder.add_linear_constraint(std::move(wide), ModelBuilder::kNoLowerBound, 1);
  LinearExpr cost;
  for (Literal literal : a) cost.add_literal(literal);
  builder.minimize(std::move(cost));
  ChainAndWideRow built{builder.model(), {}, {}};
  for (int i = 0; i < 10; ++i) built.chain.push_back(i);
  for (int i = 10; i < 20; ++i) built.others.push_back(i);
  return built;
}

TEST(NeighbourhoodTest, GrowsThroughNarrowRowsAndNeverThroughTheWidest) {
  const ChainAndWideRow school = chain_and_wide_row();
  const engine::LinearRows rows(school.model);
  const engine::NeighbourhoodPicker picker(school.model, rows);
  ASSERT_EQ(picker.widest_crossed(), 4);
  const std::vector<std::int64_t> values(20, 1);
  std::mt19937_64 random(1);
  for (int draw = 0; draw < 200; ++draw) {
    SCOPED_TRACE(draw);
    // Five more than the chain: once it is all free, the rest are seeds of their own.
    const std::vector<bool> free = picker.pick(values, 15, random);
    for (const int var : school.chain) EXPECT_TRUE(free[static_cast<std::size_t>(var)]);
    int others_free = 0;
    for (const int var : school.others) others_free += free[static_cast<std::size_t>(var)];
    // Crossing the wide row would free all ten at once.
    EXPECT_LE(others_free, 5);
  }
}

// The chain and wide row above and ten more variables u0..u9 in no row; every a at 1 (paid). A
// ball of the chain and one more: a new seed falls on an x as often as on a u, a jump from a0
// across the wide row only on an x, and only on one at its least.
TEST(NeighbourhoodTest, JumpsAcrossAWideRowToATermAtItsLeast) {
  ChainAndWideRow school = chain_and_wide_row();
  std::vector<int> lone;
  for (int i = 0; i < 10; ++i) {
    lone.push_back(school.model.variables_size());
    auto* variable = school.model.add_variables();
    variable->add_domain(0);
    variable->add_domain(1);
  }
  const engine::LinearRows rows(school.model);
  const engine::NeighbourhoodPicker picker(school.model, rows);
  ASSERT_EQ(picker.widest_crossed(), 4);
  struct Case {
    const char* name;
    std::int64_t others_value;
    bool jumps;
  };
  const Case cases[] = {
      {"the wide row's other terms at their least", 0, true},
      {"none of them at its least", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int64_t> values(static_cast<std::size_t>(school.model.variables_size()), 0);
    for (const int var : school.chain) values[static_cast<std::size_t>(var)] = 1;
    for (const int var : school.others) values[static_cast<std::size_t>(var)] = c.others_value;
    std::mt19937_64 random(1);
    int others_freed = 0;
    int lone_freed = 0;
    for (int draw = 0; draw < 200; ++draw) {
      const std::vector<bool> free = picker.pick(values, 11, random);
      for (const int var : school.others) others_freed += free[static_cast<std::size_t>(var)];
      for (const int var : lone) lone_freed += free[static_cast<std::size_t>(var)];
    }
    if (c.jumps) {
      EXPECT_GT(others_freed, 4 * lone_freed);
    } else {
      EXPECT_LT(others_freed, 2 * lone_freed);
    }
  }
}

// Two chains of rows from one dear seed s: a_i's rows {a_(i-1), a_i, z_i} hold an unpaid z_i,
// b_i's rows {b_(i-1), b_i, q_i} a paid q_i. Alike but for what the incumbent pays for.
TEST(NeighbourhoodTest, GrowsFirstThroughRowsThatHoldAPaidVariable) {
  ModelBuilder builder;
  const Literal seed = builder.new_bool_var();
  LinearExpr cost = LinearExpr::from_weighted_literal(seed, 1000);
  std::vector<int> a_side;
  std::vector<int> b_side;
  auto chain = [&](std::vector<int>& side) {
    Literal last = seed;
    for (int i = 0; i < 10; ++i) {
      const Literal next = builder.new_bool_var();
      side.push_back(next);
      LinearExpr row;
      row.add_literal(last);
      row.add_literal(next);
      if (i > 0) {
        const Literal other = builder.new_bool_var();
        side.push_back(other);
        row.add_literal(other);
        cost.add_literal(other);
      }
      builder.add_linear_constraint(std::move(row), ModelBuilder::kNoLowerBound, 3);
      last = next;
    }
  };
  chain(a_side);
  chain(b_side);
  builder.minimize(std::move(cost));
  const CpModelProto model = builder.model();
  // The seed and every q_i at 1 (paid), every z_i at 0.
  std::vector<std::int64_t> values(static_cast<std::size_t>(model.variables_size()), 0);
  values[static_cast<std::size_t>(seed)] = 1;
  for (const int var : b_side) values[static_cast<std::size_t>(var)] = 1;  // b_i too: unpaid
  const engine::LinearRows rows(model);
  const engine::NeighbourhoodPicker picker(model, rows);
  std::mt19937_64 random(1);
  int a_freed = 0;
  int b_freed = 0;
  for (int draw = 0; draw < 200; ++draw) {
    const std::vector<bool> free = picker.pick(values, 12, random);
    for (const int var : a_side) a_freed += free[static_cast<std::size_t>(var)];
    for (const int var : b_side) b_freed += free[static_cast<std::size_t>(var)];
  }
  // Breadth-first alone frees both sides about alike.
  EXPECT_GT(b_freed, 2 * a_freed);
}

// Ten paid variables and no constraints: one costs a hundred times as much as each other one.
TEST(NeighbourhoodTest, SeedsMostOftenFromWhatCostsMost) {
  ModelBuilder builder;
  std::vector<Literal> paid;
  for (int i = 0; i < 10; ++i) paid.push_back(builder.new_bool_var());
  LinearExpr cost = LinearExpr::from_weighted_literal(paid[0], 100);
  for (int i = 1; i < 10; ++i) cost.add_literal(paid[i]);
  builder.minimize(std::move(cost));
  const CpModelProto model = builder.model();
  const engine::LinearRows rows(model);
  const engine::NeighbourhoodPicker picker(model, rows);
  const std::vector<std::int64_t> values(10, 1);
  std::mt19937_64 random(1);
  constexpr int kDraws = 400;
  int dearest_freed = 0;
  for (int draw = 0; draw < kDraws; ++draw) {
    const std::vector<bool> free = picker.pick(values, 1, random);
    dearest_freed += free[0];
  }
  // Drawn evenly among the paid, it would be one draw in ten.
  EXPECT_GT(dearest_freed, kDraws / 2);
}

// A paid variable at one end of a domain whose width does not fit in 64 bits.
TEST(NeighbourhoodTest, SeedsFromAPaidVariableOfTheWidestDomain) {
  constexpr std::int64_t kEnd = std::int64_t{1} << 62;
  CpModelProto model;
  IntegerVariableProto* wide = model.add_variables();
  wide->add_domain(-kEnd);
  wide->add_domain(kEnd);
  model.mutable_objective()->add_vars(0);
  model.mutable_objective()->add_coeffs(1);
  const engine::LinearRows rows(model);
  const engine::NeighbourhoodPicker picker(model, rows);
  std::mt19937_64 random(1);
  const std::vector<bool> free = picker.pick(std::vector<std::int64_t>{kEnd}, 1, random);
  EXPECT_TRUE(free[0]);
}

}  // namespace
}  // namespace tessaryn::cp_sat
