#include <gtest/gtest.h>

#include "exporters/src/pdf/cell_text_layout.hpp"

namespace tessaryn::exporters {
namespace {

ScheduleCell cell_with(bool secondary, bool tertiary) {
  ScheduleCell cell;
  cell.primary = "Matemáticas";
  if (secondary) cell.secondary = "1A";
  if (tertiary) cell.tertiary = "Aula 1";
  return cell;
}

TEST(CellTextLayout, AOneLineCellInASevenMillimetreSlotKeepsFullSize) {
  // A 7 mm slot leaves a 6 mm box; one line needs 3.4 mm.
  const CellTextLayout layout = cell_text_layout(cell_with(false, false), 10.5, 16.5);
  EXPECT_DOUBLE_EQ(layout.scale, 1);
  EXPECT_DOUBLE_EQ(layout.primary_baseline, 16.5 - 1.3 - 2.4);
  EXPECT_FALSE(layout.secondary_baseline);
}

TEST(CellTextLayout, ATinySlotShrinksTheTextToItsFloorAboveTheBoxBottom) {
  // A 2.5 mm slot leaves a 1.5 mm box.
  const CellTextLayout layout = cell_text_layout(cell_with(false, false), 10, 11.5);
  EXPECT_DOUBLE_EQ(layout.scale, 0.6);
  EXPECT_GE(layout.primary_baseline, 10 + 0.6);
}

TEST(CellTextLayout, LinesStepDownAndStopNearTheBoxBottom) {
  const CellTextLayout roomy = cell_text_layout(cell_with(true, true), 0, 20);
  EXPECT_DOUBLE_EQ(roomy.scale, 1);
  EXPECT_DOUBLE_EQ(roomy.primary_baseline - *roomy.secondary_baseline, 3.3);
  EXPECT_DOUBLE_EQ(*roomy.secondary_baseline - *roomy.tertiary_baseline, 3.3);

  // 6.5 mm of box for three lines: scale 6.5 / 10, the third line falls below the limit.
  const CellTextLayout tight = cell_text_layout(cell_with(true, true), 0, 6.5);
  EXPECT_DOUBLE_EQ(tight.scale, 0.65);
  EXPECT_TRUE(tight.secondary_baseline);
  EXPECT_FALSE(tight.tertiary_baseline);

  // Without a second line the third takes its place.
  const CellTextLayout no_second = cell_text_layout(cell_with(false, true), 0, 20);
  EXPECT_FALSE(no_second.secondary_baseline);
  EXPECT_DOUBLE_EQ(no_second.primary_baseline - *no_second.tertiary_baseline, 3.3);
}

}  // namespace
}  // namespace tessaryn::exporters
