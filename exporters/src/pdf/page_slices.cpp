/*
 * Splits a schedule's rows into page-sized chunks and, where positions hold more cells than a row
 * has room for, repeats a chunk with successive windows of cells. The most crowded position sets
 * the row height to plan with, which sets the rows per page; cuts are then moved to nearby break
 * rows. The chunks cover the rows in order without gaps or overlaps, and the repeats of a chunk
 * follow each other directly.
 */
#include "exporters/src/pdf/page_slices.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "exporters/src/pdf/page_geometry.hpp"

namespace tessaryn::exporters {

namespace {

constexpr double kMinimumRowHeight = 7;
constexpr double kCellHeight = 3.6;
constexpr double kSqueezedCellHeight = 2.1;
constexpr std::size_t kMinimumRowsPerPage = 4;
constexpr std::size_t kMaximumRowsPerPage = 22;
constexpr std::size_t kMaximumRepeats = 4;
// How far from the planned cut a break row may move it.
constexpr std::size_t kBreakReach = 2;

// Both ends are inclusive, and the result is at least 1 even when all positions are empty, so that
// a chunk gets at least one slice.
std::size_t max_cells_per_position(const std::vector<ScheduleRow>& rows, std::size_t first,
                                   std::size_t last) {
  std::size_t most = 1;
  for (std::size_t row = first; row <= last && row < rows.size(); ++row) {
    for (const auto& position : rows[row].cells) most = std::max(most, position.size());
  }
  return most;
}

// Rounds up, so 23 rows at 22 per page need 2 pages; b must not be 0.
std::size_t ceil_div(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// The break row in [from, to] nearest to target, the earlier of two equally near.
std::optional<std::size_t> nearest_break(const std::vector<ScheduleRow>& rows, std::size_t from,
                                         std::size_t to, std::size_t target) {
  std::optional<std::size_t> best;
  for (std::size_t row = from; row <= to; ++row) {
    if (!rows[row].break_label) continue;
    const auto distance = [&](std::size_t r) { return r > target ? r - target : target - r; };
    // The strict comparison keeps the earlier of two equally distant rows.
    if (!best || distance(row) < distance(*best)) best = row;
  }
  return best;
}

}  // namespace

std::vector<PageSlice> paginate_rows(const std::vector<ScheduleRow>& rows, std::size_t day_count) {
  if (rows.empty()) return {PageSlice{}};
  const std::size_t last_row = rows.size() - 1;

  const std::size_t most = max_cells_per_position(rows, 0, last_row);
  // Three cells need 3 × 3.6 = 10.8 mm, so 14 rows fit in 155 mm. Twenty cells need 72 mm, which
  // would allow 2 rows, but the limit below raises that to 4 and the cells are squeezed or spread
  // over repeats.
  const double base_height =
      day_count == 0 ? kMinimumRowHeight
                     : std::max(kMinimumRowHeight, kCellHeight * static_cast<double>(most));
  const std::size_t rows_per_page =
      std::clamp(static_cast<std::size_t>(std::floor(page_geometry::kGridHeight / base_height)),
                 kMinimumRowsPerPage, kMaximumRowsPerPage);

  std::vector<std::pair<std::size_t, std::size_t>> chunks;
  if (rows.size() <= rows_per_page) {
    chunks.emplace_back(0, last_row);
  } else {
    const std::size_t chunk_count = ceil_div(rows.size(), rows_per_page);
    // Spreads the rows evenly instead of filling the first pages: 30 rows at 22 per page become
    // two chunks of 15, so span is 14.
    const std::size_t span = ceil_div(rows.size(), chunk_count) - 1;
    for (std::size_t start = 0; start <= last_row;) {
      const std::size_t target = start + span;
      std::size_t end = std::min(target, last_row);
      if (target < last_row) {
        // The search never goes back before start, so each chunk holds at least one row and the
        // loop advances.
        const std::size_t from = std::max(start, end >= kBreakReach ? end - kBreakReach : 0);
        const std::size_t to = std::min(last_row, end + kBreakReach);
        if (auto row = nearest_break(rows, from, to, target)) end = *row;
      }
      // A break after the target can make the chunk too long. With 44 rows at 22 per page, a break
      // at row 23 would give 24 rows, so the cut returns to row 21.
      if (end - start + 1 > rows_per_page) end = start + rows_per_page - 1;
      chunks.emplace_back(start, end);
      start = end + 1;
    }
  }

  std::vector<PageSlice> slices;
  for (const auto& [first, last] : chunks) {
    const double row_height = page_geometry::kGridHeight / static_cast<double>(last - first + 1);
    const std::size_t crowded = max_cells_per_position(rows, first, last);
    const auto fitting = [&](double cell_height) {
      return static_cast<std::size_t>(std::floor(row_height / cell_height));
    };
    // Takes as many cells as the position needs or normal height allows, limited by the squeezed
    // height. In a chunk of 4 rows of 38.75 mm with 20 cells, 10 fit normally and 18 squeezed, so
    // per is 18 and two runs follow, starting at cells 0 and 18.
    const std::size_t per = std::min(std::max<std::size_t>(fitting(kSqueezedCellHeight), 1),
                                     std::max(crowded, fitting(kCellHeight)));
    // Beyond four repeats the remaining cells are not given a page; is_last marks the slice on
    // which draw_position reports their number.
    const std::size_t runs = std::min(ceil_div(crowded, per), kMaximumRepeats);
    for (std::size_t run = 0; run < runs; ++run) {
      slices.push_back({.first_row = first,
                        .last_row = last,
                        .first_cell = per * run,
                        .cells_per_position = per,
                        .is_last = run + 1 == runs});
    }
  }
  return slices;
}

}  // namespace tessaryn::exporters
