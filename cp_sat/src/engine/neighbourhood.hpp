#pragma once

// The neighbourhoods of the large-neighbourhood rounds.

#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"

namespace tessaryn::cp_sat::engine {

// The widest constraint a neighbourhood grows through: twice the width of the constraint that
// holds the median term of all constraint rows (0 without any). Wider ones (a lesson's count
// over every slot, a teacher's daily load) would free a whole week at once, and the narrowing
// holds most of what they free anyway.
std::int32_t widest_crossed_constraint(const LinearRows& rows);

// Picks the variables a large-neighbourhood round leaves free; the rest stay at the incumbent.
class NeighbourhoodPicker {
 public:
  // Over the model's constraint rows, which must outlive the picker.
  NeighbourhoodPicker(const CpModelProto& model, const LinearRows& rows);
  // About `size` variables grown through shared constraints from what the incumbent pays for.
  std::vector<bool> pick(std::span<const std::int64_t> values, std::int32_t size,
                         std::mt19937_64& random) const;
  std::int32_t variable_count() const { return variable_count_; }
  // The widest constraint a neighbourhood grows through.
  std::int32_t widest_crossed() const { return widest_crossed_; }
  // The model's own domains, read once.
  const Domains& domains() const { return domains_; }

 private:
  std::int32_t width(std::int32_t constraint) const;

  std::int32_t variable_count_ = 0;
  std::int32_t widest_crossed_ = 0;
  Domains domains_;
  const LinearRows& rows_;
  const RowColumns& columns_;
  std::vector<std::pair<std::int32_t, std::int64_t>> objective_terms_;
};

}  // namespace tessaryn::cp_sat::engine
