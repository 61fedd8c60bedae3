#pragma once

#include <optional>

#include "exporters/src/schedule/schedule_page.hpp"

namespace tessaryn::exporters {

// Where the lines of a cell go inside its box (y0 bottom, y1 top, in millimetres): the text
// scale and each line's baseline; a second or third line that would come within 0.4 mm of the
// box bottom has none and is not drawn.
struct CellTextLayout {
  double scale = 1;
  double primary_baseline = 0;
  std::optional<double> secondary_baseline;
  std::optional<double> tertiary_baseline;
};

CellTextLayout cell_text_layout(const ScheduleCell& cell, double y0, double y1);

}  // namespace tessaryn::exporters
