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

inline SatParameters workers(int count) {
  SatParameters parameters;
  parameters.set_num_workers(count);
  return parameters;
}

}  // namespace tessaryn::cp_sat::testing
