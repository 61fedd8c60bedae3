#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "cp_sat/tests/model_checker.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer::testing {

// A full assignment of a model's variables, all 0 to begin with.
struct Assignment {
  std::vector<std::int64_t> values;

  explicit Assignment(const TimetableModel& model)
      : values(static_cast<std::size_t>(model.builder.model().variables_size()), 0) {}
  Assignment& set(Literal literal, std::int64_t value = 1) {
    values.at(static_cast<std::size_t>(literal)) = value;
    return *this;
  }
};

// The relaxation records of one kind, in model order.
inline std::vector<const Relaxation*> relaxations_of_kind(const TimetableModel& model,
                                                          std::uint8_t kind) {
  std::vector<const Relaxation*> found;
  for (const Relaxation& relaxation : model.relaxations) {
    if (relaxation.kind() == kind) found.push_back(&relaxation);
  }
  return found;
}

// How many relaxation records of each kind the model holds.
inline std::map<int, int> relaxation_kind_counts(const TimetableModel& model) {
  std::map<int, int> counts;
  for (const Relaxation& relaxation : model.relaxations) ++counts[relaxation.kind()];
  return counts;
}

inline std::int64_t expression_value(const cp_sat::LinearExpr& expr,
                                     const std::vector<std::int64_t>& values) {
  std::int64_t sum = expr.constant();
  for (std::size_t i = 0; i < expr.size(); ++i) {
    sum += expr.coeffs()[i] * values.at(static_cast<std::size_t>(expr.vars()[i]));
  }
  return sum;
}

}  // namespace tessaryn::optimizer::testing
