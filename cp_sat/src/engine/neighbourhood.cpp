// Neighbourhoods for the large-neighbourhood rounds: a set of variables grown breadth-first
// through the constraints they share, mostly from a variable of the objective that the
// incumbent pays for, sometimes from a random one. Constraints with many variables are
// crossed only after the small ones, so that one wide rule does not free the whole model.

#include <algorithm>

#include "cp_sat/src/engine/engine_state.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

std::int32_t variable_of(std::int32_t literal) { return literal >= 0 ? literal : ~literal; }

}  // namespace

NeighbourhoodPicker::NeighbourhoodPicker(const CpModelProto& model)
    : variable_count_(model.variables_size()), domains_(model_domains(model)) {
  constraint_start_.push_back(0);
  for (const ConstraintProto& constraint : model.constraints()) {
    if (constraint.has_linear()) {
      for (std::int32_t var : constraint.linear().vars()) constraint_vars_.push_back(var);
    } else if (constraint.has_at_most_one()) {
      for (std::int32_t literal : constraint.at_most_one().literals())
        constraint_vars_.push_back(variable_of(literal));
    }
    constraint_start_.push_back(static_cast<std::int32_t>(constraint_vars_.size()));
  }
  std::vector<std::int32_t> counts(static_cast<std::size_t>(variable_count_) + 1, 0);
  for (std::int32_t var : constraint_vars_) ++counts[static_cast<std::size_t>(var) + 1];
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  variable_start_ = counts;
  variable_constraints_.resize(constraint_vars_.size());
  for (std::size_t c = 0; c + 1 < constraint_start_.size(); ++c) {
    for (std::int32_t k = constraint_start_[c]; k < constraint_start_[c + 1]; ++k) {
      const auto var = static_cast<std::size_t>(constraint_vars_[static_cast<std::size_t>(k)]);
      variable_constraints_[static_cast<std::size_t>(counts[var]++)] = static_cast<std::int32_t>(c);
    }
  }
  if (model.has_objective()) {
    for (int i = 0; i < model.objective().vars_size(); ++i) {
      objective_terms_.push_back({model.objective().vars(i), model.objective().coeffs(i)});
    }
  }
}

std::vector<bool> NeighbourhoodPicker::pick(std::span<const std::int64_t> values, std::int32_t size,
                                            std::mt19937_64& random) const {
  std::vector<bool> free(static_cast<std::size_t>(variable_count_), false);
  if (variable_count_ == 0) return free;
  // Objective variables away from their cheapest value: the rules the incumbent breaks.
  std::vector<std::int32_t> paid;
  for (const auto& [var, coeff] : objective_terms_) {
    const auto index = static_cast<std::size_t>(var);
    const std::int64_t cheapest = coeff > 0 ? domains_[index].first : domains_[index].second;
    if (coeff != 0 && values[index] != cheapest) paid.push_back(var);
  }
  std::vector<std::int32_t> queue;
  std::int32_t freed = 0;
  auto free_variable = [&](std::int32_t var) {
    if (free[static_cast<std::size_t>(var)]) return;
    free[static_cast<std::size_t>(var)] = true;
    queue.push_back(var);
    ++freed;
  };
  std::vector<bool> crossed(constraint_start_.size() - 1, false);
  std::size_t head = 0;
  while (freed < size) {
    if (head == queue.size()) {
      // A new seed: a paid variable three times in four when there are any, else any variable.
      const bool from_paid = !paid.empty() && (random() & 3) != 0;
      std::int32_t seed = from_paid ? paid[random() % paid.size()]
                                    : static_cast<std::int32_t>(random() % variable_count_);
      for (std::int32_t tries = 0; free[static_cast<std::size_t>(seed)] && tries < 8; ++tries) {
        seed = static_cast<std::int32_t>(random() % variable_count_);
      }
      if (free[static_cast<std::size_t>(seed)]) break;
      free_variable(seed);
    }
    const std::int32_t var = queue[head++];
    const auto var_index = static_cast<std::size_t>(var);
    // The variable's constraints, narrowest first, in a random order among equals.
    std::vector<std::int32_t> around(
        variable_constraints_.begin() + variable_start_[var_index],
        variable_constraints_.begin() + variable_start_[var_index + 1]);
    std::shuffle(around.begin(), around.end(), random);
    std::stable_sort(around.begin(), around.end(),
                     [&](std::int32_t a, std::int32_t b) { return width(a) < width(b); });
    for (std::int32_t constraint : around) {
      if (freed >= size) break;
      const auto index = static_cast<std::size_t>(constraint);
      if (crossed[index]) continue;
      crossed[index] = true;
      for (std::int32_t k = constraint_start_[index]; k < constraint_start_[index + 1]; ++k) {
        free_variable(constraint_vars_[static_cast<std::size_t>(k)]);
      }
    }
  }
  return free;
}

std::int32_t NeighbourhoodPicker::width(std::int32_t constraint) const {
  const auto index = static_cast<std::size_t>(constraint);
  return constraint_start_[index + 1] - constraint_start_[index];
}

}  // namespace tessaryn::cp_sat::engine
