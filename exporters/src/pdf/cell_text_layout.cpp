/*
 * Fits one to three lines of text into a box by shrinking them together when the box is too low,
 * centring the block and then stepping down from the first baseline.
 */
#include "exporters/src/pdf/cell_text_layout.hpp"

#include <algorithm>

namespace tessaryn::exporters {

namespace {

constexpr double kLineStep = 3.3;
constexpr double kFirstLineRise = 2.4;
constexpr double kMinimumTextScale = 0.6;
constexpr double kMinimumTopGap = 0.3;
constexpr double kPrimaryClearance = 0.6;
constexpr double kLineClearance = 0.4;

}  // namespace

CellTextLayout cell_text_layout(const ScheduleCell& cell, double y0, double y1) {
  const double lines = (cell.secondary ? 1 : 0) + (cell.tertiary ? 1 : 0);
  const double inner = std::max(y1 - y0, 0.0);
  // With all three lines this is 3.3 × 2 + 2.4 + 1 = 10 mm: a box of 8 mm gives scale 0.8, and one
  // of 5 mm stops at 0.6.
  const double need = kLineStep * lines + kFirstLineRise + 1;
  CellTextLayout layout;
  layout.scale = inner >= need ? 1 : std::clamp(inner / need, kMinimumTextScale, 1.0);
  const double scale = layout.scale;
  const double top_gap = std::max(
      (inner - (kLineStep * lines * scale + kFirstLineRise * scale + scale)) / 2, kMinimumTopGap);
  // In a very low box the first line is held 0.6 mm above the bottom, so it has a baseline even
  // when the others are dropped.
  layout.primary_baseline = std::max(y1 - top_gap - kFirstLineRise * scale, y0 + kPrimaryClearance);

  // Each further line sits one step below the line above it that is present, drawn or not.
  double baseline = layout.primary_baseline;
  const auto next_line = [&](bool present) -> std::optional<double> {
    if (!present) return std::nullopt;
    baseline -= kLineStep * scale;
    if (baseline <= y0 + kLineClearance) return std::nullopt;
    return baseline;
  };
  layout.secondary_baseline = next_line(cell.secondary.has_value());
  layout.tertiary_baseline = next_line(cell.tertiary.has_value());
  return layout;
}

}  // namespace tessaryn::exporters
