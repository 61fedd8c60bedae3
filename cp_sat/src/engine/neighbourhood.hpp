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

// Picks the variables a large-neighbourhood round leaves free; the rest stay at the incumbent.
class NeighbourhoodPicker {
 public:
  // Over the model's constraint rows, which must outlive the picker.
  NeighbourhoodPicker(const CpModelProto& model, const LinearRows& rows);
  // About `size` variables grown through shared constraints from what the incumbent pays for.
  std::vector<bool> pick(std::span<const std::int64_t> values, std::int32_t size,
                         std::mt19937_64& random) const;
  std::int32_t variable_count() const { return variable_count_; }
  // The model's own domains, read once.
  const Domains& domains() const { return domains_; }

 private:
  std::int32_t width(std::int32_t constraint) const;

  std::int32_t variable_count_ = 0;
  Domains domains_;
  const LinearRows& rows_;
  const RowColumns& columns_;
  std::vector<std::pair<std::int32_t, std::int64_t>> objective_terms_;
};

}  // namespace tessaryn::cp_sat::engine
