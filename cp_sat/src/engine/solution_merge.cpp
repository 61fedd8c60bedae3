/*
 * Carries the changes one solution made to its starting point over to another solution.
 * changed_variables finds the differences, and lay_over applies them to a copy of the best and
 * checks only the rows those variables touch. That suffices only if `best` already satisfies every
 * row.
 */
#include "cp_sat/src/engine/solution_merge.hpp"

#include <algorithm>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"

namespace tessaryn::cp_sat::engine {

std::vector<std::int32_t> changed_variables(std::span<const std::int64_t> drawn_from,
                                            std::span<const std::int64_t> found) {
  std::vector<std::int32_t> changed;
  for (std::size_t var = 0; var < found.size() && var < drawn_from.size(); ++var) {
    if (found[var] != drawn_from[var]) changed.push_back(static_cast<std::int32_t>(var));
  }
  return changed;
}

std::optional<std::vector<std::int64_t>> lay_over(const LinearRows& rows,
                                                  std::span<const std::int64_t> best,
                                                  std::span<const std::int32_t> changed,
                                                  std::span<const std::int64_t> found) {
  // Without every constraint in the rows, a broken rule could go unnoticed, so no merge is tried.
  if (!rows.every_constraint_read()) return std::nullopt;
  std::vector<std::int64_t> merged(best.begin(), best.end());
  std::vector<std::int32_t> reached;
  for (const std::int32_t var : changed) {
    merged[static_cast<std::size_t>(var)] = found[static_cast<std::size_t>(var)];
    for (const RowColumns::Entry& entry : rows.columns().of(var)) {
      if (entry.row < rows.constraint_rows()) reached.push_back(entry.row);
    }
  }
  // Sorting puts equal rows side by side for unique, so a row reached through several variables is
  // computed once.
  std::ranges::sort(reached);
  const auto [last, end] = std::ranges::unique(reached);
  reached.erase(last, end);
  for (const std::int32_t row : reached) {
    // The check waits until all changes are in, since a row may hold only with several of them
    // together.
    const Int128 activity = rows.activity(row, merged);
    if (activity < rows.lo(row) || activity > rows.hi(row)) return std::nullopt;
  }
  return merged;
}

}  // namespace tessaryn::cp_sat::engine
