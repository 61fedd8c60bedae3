#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "cp_sat/src/model/model_builder.hpp"

namespace tessaryn::cp_sat::testing {

// Items placed in exactly one of several bins of limited capacity at random costs: quick to
// find a first solution, far too slow to prove optimal within a test.
inline CpModelProto long_running_model() {
  constexpr int kItems = 200;
  constexpr int kBins = 20;
  std::mt19937 random(7);
  ModelBuilder builder;
  std::vector<std::vector<Literal>> placed(kItems, std::vector<Literal>(kBins));
  LinearExpr cost;
  for (auto& item : placed) {
    LinearExpr once;
    for (Literal& x : item) {
      x = builder.new_bool_var();
      once.add_literal(x);
      cost.add_expr(LinearExpr::from_weighted_literal(x, 1 + random() % 100));
    }
    builder.add_linear_constraint(std::move(once), 1, 1);
  }
  for (int bin = 0; bin < kBins; ++bin) {
    LinearExpr load;
    for (auto& item : placed) {
      load.add_expr(LinearExpr::from_weighted_literal(item[bin], 1 + random() % 3));
    }
    builder.add_linear_constraint(std::move(load), ModelBuilder::kNoLowerBound, 20);
  }
  builder.minimize(std::move(cost));
  return builder.model();
}

// One pigeon more than holes, each pigeon unplaced at cost 1: the optimum 1 comes at once, its
// proof takes a conflict-driven solver very long.
inline CpModelProto pigeonhole_model(int holes) {
  ModelBuilder builder;
  std::vector<std::vector<Literal>> in_hole(holes);
  LinearExpr unplaced;
  for (int pigeon = 0; pigeon <= holes; ++pigeon) {
    std::vector<Literal> places;
    for (int hole = 0; hole < holes; ++hole) {
      places.push_back(builder.new_bool_var());
      in_hole[hole].push_back(places.back());
    }
    const Literal lost = builder.new_bool_var();
    places.push_back(lost);
    LinearExpr once;
    for (Literal x : places) once.add_literal(x);
    builder.add_linear_constraint(std::move(once), 1, 1);
    unplaced.add_literal(lost);
  }
  for (auto& pigeons : in_hole) builder.add_constraint(AtMostOne{pigeons});
  builder.minimize(std::move(unplaced));
  return builder.model();
}

inline SatParameters workers(int count) {
  SatParameters parameters;
  parameters.set_num_workers(count);
  return parameters;
}

}  // namespace tessaryn::cp_sat::testing
