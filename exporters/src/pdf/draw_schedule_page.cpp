/*
 * Paints one timetable page from back to front: the header, the day band, the slice's rows with
 * their cells, and last the grid lines over the fills. Row height and column width come from
 * dividing the fixed grid area by the slice's row count and the day count, and PageFrame carries
 * them to the helpers. Rows and slots are placed by subtracting from the top. The helpers set the
 * colours and line widths they use before drawing, so none relies on state left by another.
 */
#include "exporters/src/pdf/draw_schedule_page.hpp"

#include <algorithm>
#include <array>

#include "exporters/src/pdf/cell_text_layout.hpp"
#include "exporters/src/pdf/page_geometry.hpp"

namespace tessaryn::exporters {

namespace {

using namespace page_geometry;
using namespace colours;

constexpr Rgb kWhite{1, 1, 1};
constexpr double kHeaderGap = 4;
// Tried in this order, so the sizes must descend for the largest fitting one to win.
constexpr std::array<double, 13> kHeadingSizes = {17,   16.5, 16,   15.5, 15,   14.5, 14,
                                                  13.5, 13,   12.5, 12,   11.5, 11};
// Must not appear in kHeadingSizes: draw_header takes this value to mean that none of those sizes
// fitted.
constexpr double kSmallestHeadingSize = 10.5;

// Cell layout, in millimetres.
constexpr double kCellInset = 0.5;
constexpr double kBarWidth = 1.2;
// Measured from the box's left edge, so it includes the colour bar and leaves 2.8 − 1.2 = 1.6 mm
// between bar and text, the same as on the right.
constexpr double kTextInset = 2.8;
constexpr double kTextRightInset = 1.6;

// The size in millimetres of one row and one day column on the current page.
struct PageFrame {
  double row_height;
  double column_width;
};

void draw_line(PdfDocument& document, double x0, double y0, double x1, double y1, double width,
               const Rgb& colour) {
  document.set_stroke_colour(colour);
  document.set_line_width(width);
  document.line(x0, y0, x1, y1);
}

// On both upper lines the right-aligned text is measured first and drawn whole, and the
// left-aligned text gets what remains.
void draw_header(PdfDocument& document, TextDrawing& text, const SchedulePage& page,
                 const std::optional<std::string>& page_label, std::string_view date_text) {
  const double title_width = text.width_mm(FontRole::regular, page.title, 10);
  text.draw(FontRole::regular, page.title, 10, kSecondaryInk, kRight - title_width, kTitleBaseline);
  if (!page.school_name.empty()) {
    // A title 60 mm wide leaves 285 − 60 − 4 − 12 = 209 mm; the floor of 2 mm keeps the room
    // positive beside a very long title.
    const double room = std::max(kRight - title_width - kHeaderGap - kLeft, 2.0);
    text.draw(FontRole::regular, text.fit(FontRole::regular, page.school_name, 9.5, room), 9.5,
              kSecondaryInk, kLeft, kTitleBaseline);
  }

  const double date_width = text.width_mm(FontRole::mono, date_text, 8.5);
  text.draw(FontRole::mono, date_text, 8.5, kMutedInk, kRight - date_width, kDateBaseline);

  const double heading_room = std::max(kRight - date_width - kHeaderGap - kLeft, 2.0);
  double heading_size = kSmallestHeadingSize;
  std::string heading;
  for (double size : kHeadingSizes) {
    if (text.width_mm(FontRole::semibold, page.entity_name, size) <= heading_room) {
      heading_size = size;
      heading = page.entity_name;
      break;
    }
  }
  // Exact comparison works because heading_size still holds the very constant it was initialised
  // with unless the loop found a fit. Only then is the name shortened.
  if (heading_size == kSmallestHeadingSize) {
    heading = text.fit(FontRole::semibold, page.entity_name, heading_size, heading_room);
  }
  text.draw(FontRole::semibold, heading, heading_size, kInk, kLeft, kHeadingBaseline);

  if (page_label) {
    const double label_width = text.width_mm(FontRole::regular, *page_label, 8);
    text.draw(FontRole::regular, *page_label, 8, kSecondaryInk, kRight - label_width,
              kPageLabelBaseline);
  }
  draw_line(document, kLeft, kRuleY, kRight, kRuleY, 0.7, kAccent);
}

// The order matters: the bar covers the left end of the tint, the outline goes over both, and the
// text comes last.
void draw_cell(PdfDocument& document, TextDrawing& text, const ScheduleCell& cell, double x0,
               double x1, double y0, double y1) {
  const Rgb colour = cell_colour(cell);
  document.set_fill_colour(mix(colour, 0.14, kWhite));
  document.fill_rectangle(x0, y0, x1, y1);
  document.set_fill_colour(colour);
  document.fill_rectangle(x0, y0, x0 + kBarWidth, y1);
  document.set_stroke_colour(mix(colour, 0.45, kWhite));
  document.set_line_width(0.3);
  document.stroke_rectangle(x0, y0, x1, y1);

  const CellTextLayout layout = cell_text_layout(cell, y0, y1);
  const double text_x = x0 + kTextInset;
  // With five days a column is 50.2 mm and its box 49.2 mm wide, which leaves 49.2 − 2.8 − 1.6 =
  // 44.8 mm for text.
  const double text_room = std::max(x1 - text_x - kTextRightInset, 2.0);
  const auto draw_line_of_text = [&](FontRole role, const std::string& line, double size,
                                     const Rgb& ink, double baseline) {
    text.draw(role, text.fit(role, line, size, text_room), size, ink, text_x, baseline);
  };

  // Text is the cell's colour darkened towards the ink. Cells that carry a colour and lessons keep
  // more of it than the others, which show the fallback of their kind.
  const Rgb primary_colour = cell.color || cell.kind == CellKind::lesson ? mix(colour, 0.78, kInk)
                                                                         : mix(colour, 0.6, kInk);
  draw_line_of_text(FontRole::semibold, cell.primary, 8 * layout.scale, primary_colour,
                    layout.primary_baseline);
  // cell_text_layout sets this baseline only when the cell has a second line, so the dereference
  // of cell.secondary holds; the third line follows the same rule.
  if (layout.secondary_baseline) {
    draw_line_of_text(FontRole::regular, *cell.secondary, 7.3 * layout.scale, kHeaderInk,
                      *layout.secondary_baseline);
  }
  if (layout.tertiary_baseline) {
    draw_line_of_text(FontRole::regular, *cell.tertiary, 7 * layout.scale, kSecondaryInk,
                      *layout.tertiary_baseline);
  }
}

void draw_overflow(PdfDocument& document, TextDrawing& text, std::size_t hidden, double x0,
                   double x1, double y0, double y1) {
  document.set_fill_colour(kOverflowFill);
  document.fill_rectangle(x0, y0, x1, y1);
  // The baseline lies 1 mm under the box's middle, because text rises from its baseline and would
  // otherwise look too high.
  text.draw_centred(FontRole::regular, "+" + std::to_string(hidden), 6.5, kSecondaryInk,
                    (x0 + x1) / 2, (y0 + y1) / 2 - 1, std::max(x1 - x0, 2.0));
}

// Draws the cells of one day in one row that fall into the slice's window, stacked from the top in
// slots of equal height.
void draw_position(PdfDocument& document, TextDrawing& text, const std::vector<ScheduleCell>& cells,
                   const PageSlice& slice, std::size_t column, double y_top,
                   const PageFrame& frame) {
  const std::size_t count = cells.size();
  const std::size_t window_end = slice.first_cell + slice.cells_per_position;
  // Both ends are limited to the count, so a position with few cells gives an empty range on the
  // repeats made for more crowded ones.
  const std::size_t first = std::min(count, slice.first_cell);
  const std::size_t last = std::min(count, window_end);
  // Cells past the window are counted on the last repeat alone, since earlier repeats are followed
  // by a slice that shows more. With 80 cells, 18 per position and four repeats, the last window
  // ends at 72 and 8 are hidden.
  const std::size_t hidden = slice.is_last && count > window_end ? count - window_end : 0;
  // Leaving here also keeps slots above 0 for the division below.
  if (first == last && hidden == 0) return;

  // The overflow note takes a slot of its own, so 18 cells with some hidden share the row's height
  // among 19 slots.
  const std::size_t slots = (last - first) + (hidden > 0 ? 1 : 0);
  const double slot_height = frame.row_height / static_cast<double>(slots);
  const double column_left = kTimeColumnRight + static_cast<double>(column) * frame.column_width;
  const double x0 = column_left + kCellInset;
  const double x1 = column_left + frame.column_width - kCellInset;
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const double top = y_top - static_cast<double>(slot) * slot_height;
    const double y1 = top - kCellInset;
    // Each box is inset at top and bottom, which leaves 1 mm between stacked neighbours.
    const double y0 = top - slot_height + kCellInset;
    // Slots past the last cell can only be the single overflow slot, which therefore comes at the
    // bottom.
    if (first + slot < last) {
      draw_cell(document, text, cells[first + slot], x0, x1, y0, y1);
    } else {
      draw_overflow(document, text, hidden, x0, x1, y0, y1);
    }
  }
}

void draw_grid_lines(PdfDocument& document, std::size_t row_count, std::size_t column_count,
                     const PageFrame& frame) {
  constexpr double kWidth = 0.25;
  // Runs to row_count inclusive, as n rows have n + 1 edges; the columns below do the same.
  for (std::size_t k = 0; k <= row_count; ++k) {
    const double y = kGridTop - static_cast<double>(k) * frame.row_height;
    draw_line(document, kLeft, y, kRight, y, kWidth, kGrid);
  }
  draw_line(document, kLeft, kBandTop, kRight, kBandTop, kWidth, kGrid);
  // The first line closes the time column at 34 mm and the last falls on 34 + 251 = 285 mm, the
  // right edge of the page area.
  for (std::size_t i = 0; i <= column_count; ++i) {
    const double x = kTimeColumnRight + static_cast<double>(i) * frame.column_width;
    draw_line(document, x, kGridBottom, x, kBandTop, kWidth, kGrid);
  }
  draw_line(document, kLeft, kGridBottom, kLeft, kBandTop, kWidth, kGrid);
}

}  // namespace

void draw_schedule_page(PdfDocument& document, TextDrawing& text, const SchedulePage& page,
                        const PageSlice& slice, const std::optional<std::string>& page_label,
                        std::string_view date_text) {
  draw_header(document, text, page, page_label, date_text);

  // Both row numbers are inclusive: rows 4 to 9 make 6.
  const std::size_t row_count = slice.last_row - slice.first_row + 1;
  // A schedule without days still gets one column, so the width below is not divided by 0.
  const std::size_t column_count = std::max<std::size_t>(page.days.size(), 1);
  const PageFrame frame{kGridHeight / static_cast<double>(row_count),
                        kDayAreaWidth / static_cast<double>(column_count)};

  document.set_fill_colour(kBand);
  document.fill_rectangle(kLeft, kGridTop, kRight, kBandTop);
  for (std::size_t i = 0; i < page.days.size(); ++i) {
    const double centre =
        kTimeColumnRight + static_cast<double>(i) * frame.column_width + frame.column_width / 2;
    text.draw_centred(FontRole::semibold, page.days[i].label, 9, kHeaderInk, centre, 169.6,
                      frame.column_width);
  }

  // The second condition stops at the end of the rows, which matters for the default slice that
  // paginate_rows returns for an empty schedule.
  for (std::size_t k = 0; k < row_count && slice.first_row + k < page.rows.size(); ++k) {
    const ScheduleRow& row = page.rows[slice.first_row + k];
    const double y_top = kGridTop - static_cast<double>(k) * frame.row_height;
    const double middle = y_top - frame.row_height / 2;
    // The band is filled before the cells, so lessons placed in a break row stay visible on top of
    // it.
    if (row.break_label) {
      document.set_fill_colour(kBand);
      document.fill_rectangle(kTimeColumnRight, y_top - frame.row_height, kRight, y_top);
    }
    text.draw(FontRole::mono, row.start_text + "\u2013" + row.end_text, 7, kSecondaryInk, 13.5,
              middle - 1);
    // A row without any positions also counts as empty here.
    const bool all_empty =
        std::ranges::all_of(row.cells, [](const auto& cells) { return cells.empty(); });
    // The label is centred over the whole day area, so it is left out when a cell in the row would
    // cover it.
    if (row.break_label && all_empty) {
      text.draw_centred(FontRole::regular, *row.break_label, 7.5, kMutedInk,
                        kTimeColumnRight + kDayAreaWidth / 2, middle - 1.2, kDayAreaWidth);
    }
    for (std::size_t column = 0; column < row.cells.size(); ++column) {
      draw_position(document, text, row.cells[column], slice, column, y_top, frame);
    }
  }

  // Drawn last, because the band fills reach the grid lines and would cover parts of them.
  draw_grid_lines(document, row_count, column_count, frame);
}

}  // namespace tessaryn::exporters
