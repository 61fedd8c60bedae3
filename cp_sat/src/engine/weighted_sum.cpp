/*
 * Turns a sum over integer variables or literals into positive weights on order atoms plus a
 * constant. Both build functions feed add, which merges coefficients per variable; finish then
 * expands each variable as its lower bound plus one per true atom and flips negative weights. The
 * scratch weights must be zero between calls, so finish resets the entries it touched.
 */
#include "cp_sat/src/engine/weighted_sum.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/variable_encoding.hpp"

namespace tessaryn::cp_sat::engine {

// Atom numbers index atom_weight_ directly, hence the one extra slot.
WeightedSumBuilder::WeightedSumBuilder(std::span<const VariableEncoding> variables,
                                       std::int32_t atoms)
    : variables_(variables),
      variable_coeff_(variables.size(), 0),
      atom_weight_(static_cast<std::size_t>(atoms) + 1, 0) {}

WeightedSum WeightedSumBuilder::build(std::span<const std::int32_t> vars,
                                      std::span<const std::int64_t> coeffs) {
  WeightedSum sum;
  for (std::size_t term = 0; term < vars.size(); ++term) add(vars[term], coeffs[term]);
  return finish(std::move(sum));
}

WeightedSum WeightedSumBuilder::build_from_literals(std::span<const std::int32_t> literals) {
  WeightedSum sum;
  for (std::int32_t literal : literals) {
    if (literal >= 0) {
      add(literal, 1);
    } else {
      sum.constant += 1;  // not x = 1 - x
      add(~literal, -1);
    }
  }
  return finish(std::move(sum));
}

void WeightedSumBuilder::add(std::int32_t var, Int128 coeff) {
  Int128& merged = variable_coeff_[static_cast<std::size_t>(var)];
  // A coefficient that returns to zero and leaves it again, as with 2, -2, 5, lists the variable
  // twice; finish zeroes it on the first visit, so the second adds nothing.
  if (merged == 0 && coeff != 0) touched_variables_.push_back(var);
  merged += coeff;
}

WeightedSum WeightedSumBuilder::finish(WeightedSum sum) {
  for (std::int32_t var : touched_variables_) {
    Int128& coeff = variable_coeff_[static_cast<std::size_t>(var)];
    const VariableEncoding& encoding = variables_[static_cast<std::size_t>(var)];
    sum.constant += coeff * encoding.lower;
    for (std::int32_t atom = encoding.first_atom;
         coeff != 0 && atom < encoding.first_atom + encoding.atom_count; ++atom) {
      Int128& weight = atom_weight_[static_cast<std::size_t>(atom)];
      if (weight == 0) touched_.push_back(atom);
      weight += coeff;
    }
    coeff = 0;
  }
  touched_variables_.clear();
  // With lower 2 and atoms 5 and 6, -3 * x arrives as constant -6 and two weights of -3, and
  // leaves as weight 3 on -5 and on -6 with constant -12.
  for (std::int32_t atom : touched_) {
    Int128& weight = atom_weight_[static_cast<std::size_t>(atom)];
    if (weight > 0) {
      sum.terms.push_back({atom, weight});
    } else if (weight < 0) {
      // w * a = w - w * (not a): a positive weight on the negated atom.
      sum.terms.push_back({-atom, -weight});
      sum.constant += weight;
    }
    weight = 0;
  }
  touched_.clear();
  return sum;
}

}  // namespace tessaryn::cp_sat::engine
