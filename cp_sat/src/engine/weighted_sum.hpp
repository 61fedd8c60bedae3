#pragma once

// Linear terms over variables expanded onto the variables' order atoms.

#include <cstdint>
#include <span>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/variable_encoding.hpp"

namespace tessaryn::cp_sat::engine {

// sum(weight * literal) + constant over aspif literals (atom or -atom), every weight > 0, each
// atom at most once.
struct WeightedSum {
  struct Term {
    std::int32_t literal;
    Int128 weight;
  };
  std::vector<Term> terms;
  Int128 constant = 0;
};

// Expands linear terms over variables onto their atoms. Reuses its scratch space between calls.
class WeightedSumBuilder {
 public:
  explicit WeightedSumBuilder(std::span<const VariableEncoding> variables, std::int32_t atoms);
  WeightedSum build(std::span<const std::int32_t> vars, std::span<const std::int64_t> coeffs);
  // Literals as at_most_one lists them: 1 per true literal.
  WeightedSum build_from_literals(std::span<const std::int32_t> literals);

 private:
  void add(std::int32_t var, Int128 coeff);
  WeightedSum finish(WeightedSum sum);

  std::span<const VariableEncoding> variables_;
  // Coefficients merged per variable first, so that a variable named many times in one sum is
  // expanded onto its atoms once.
  std::vector<Int128> variable_coeff_;
  std::vector<std::int32_t> touched_variables_;
  std::vector<Int128> atom_weight_;  // accumulated weight per atom, 0 when untouched
  std::vector<std::int32_t> touched_;
};

}  // namespace tessaryn::cp_sat::engine
