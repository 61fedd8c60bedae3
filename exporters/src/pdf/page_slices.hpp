#pragma once

#include <cstddef>
#include <vector>

#include "exporters/src/schedule/schedule_page.hpp"

namespace tessaryn::exporters {

// One PDF page of a schedule page: a range of its rows and a window of the cells of each
// grid position.
struct PageSlice {
  std::size_t first_row = 0;
  std::size_t last_row = 0;  // inclusive
  std::size_t first_cell = 0;
  std::size_t cells_per_position = 1;
  // The last page of a run repeating the same rows; only it shows an overflow marker.
  bool is_last = true;

  friend bool operator==(const PageSlice&, const PageSlice&) = default;
};

// The PDF pages of a schedule page's rows, never empty: rows split into chunks that fit the
// grid height (ending on a break row near the cut where one is close), each chunk repeated on
// up to 4 pages while its most crowded position holds more cells than fit.
std::vector<PageSlice> paginate_rows(const std::vector<ScheduleRow>& rows, std::size_t day_count);

}  // namespace tessaryn::exporters
