/*
 * Sums every constraint row in full for the first solution, then adds only the differences later
 * solutions bring.
 */
#include "cp_sat/src/engine/row_activities.hpp"

#include "cp_sat/src/engine/linear_rows.hpp"

namespace tessaryn::cp_sat::engine {

RowActivities::RowActivities(const LinearRows& rows) : rows_(rows) {}

void RowActivities::move_to(std::span<const std::int64_t> solution) {
  const std::int32_t constraint_rows = rows_.constraint_rows();
  if (solution_.empty()) {
    activity_.assign(static_cast<std::size_t>(constraint_rows), 0);
    for (std::int32_t row = 0; row < constraint_rows; ++row) {
      activity_[static_cast<std::size_t>(row)] = rows_.activity(row, solution);
    }
    solution_.assign(solution.begin(), solution.end());
    return;
  }
  for (std::size_t var = 0; var < solution_.size(); ++var) {
    if (solution_[var] == solution[var]) continue;
    // Widened before subtracting, as the difference of two 64-bit values can overflow 64 bits.
    const Int128 change = Int128{solution[var]} - solution_[var];
    for (const RowColumns::Entry& entry : rows_.columns().of(static_cast<std::int32_t>(var))) {
      // The objective's row comes after the constraint rows and has no slot in activity_.
      // Coefficient 3 on a variable going from 2 to 5 adds 9.
      if (entry.row < constraint_rows) activity_[static_cast<std::size_t>(entry.row)] += entry.coeff * change;
    }
    solution_[var] = solution[var];
  }
}

}  // namespace tessaryn::cp_sat::engine
