#pragma once

// The activity of every constraint row at one solution, kept as the solution moves.

#include <cstdint>
#include <span>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

class LinearRows;

// sum(coeff * var) of each constraint row at a solution. Moving to the next solution reads only
// the columns of the variables that changed, so a neighbourhood of a solution that is drawn
// again and again learns its held terms' share of a row without reading the row.
class RowActivities {
 public:
  // Over `rows`, which must outlive this; at no solution until the first move.
  explicit RowActivities(const LinearRows& rows);

  // Now at `solution` (one value per variable of the rows).
  void move_to(std::span<const std::int64_t> solution);
  std::span<const std::int64_t> solution() const { return solution_; }
  Int128 of(std::int32_t row) const { return activity_[static_cast<std::size_t>(row)]; }

 private:
  const LinearRows& rows_;
  std::vector<std::int64_t> solution_;  // empty before the first move
  std::vector<Int128> activity_;        // of each constraint row
};

}  // namespace tessaryn::cp_sat::engine
