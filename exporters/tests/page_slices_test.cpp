/*
 * Pins how `paginate_rows` cuts a schedule into pages. Rows are first split into chunks by height
 * and by nearby breaks; a chunk whose fullest position has too many cells then repeats, each slice
 * starting at a later cell. `rows_of` builds the input and `chunks_of` reduces the slices to their
 * row ranges, so the table of cases can compare chunks alone. The last test covers the label
 * printed for a slice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "exporters/src/pdf/page_slices.hpp"
#include "exporters/src/pdf/render_schedule_document.hpp"

namespace tessaryn::exporters {
namespace {

using ::testing::ElementsAre;

// Rows of one day column, the given row holding `crowded` cells and every other one.
std::vector<ScheduleRow> rows_of(std::size_t count, std::size_t crowded = 1,
                                 std::set<std::size_t> breaks = {}) {
  std::vector<ScheduleRow> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    rows[i].start_text = "R" + std::to_string(i);
    rows[i].end_text = "E" + std::to_string(i);
    rows[i].cells.resize(1);
    // Only row 0 is crowded, yet it limits the rows per page for the whole schedule: 20 rows split
    // as 7, 7 and 6 although the later chunks hold single cells.
    rows[i].cells[0].resize(i == 0 ? crowded : 1);
    if (breaks.contains(i)) rows[i].break_label = "Break";
  }
  return rows;
}

std::vector<std::pair<std::size_t, std::size_t>> chunks_of(const std::vector<PageSlice>& slices) {
  std::vector<std::pair<std::size_t, std::size_t>> chunks;
  for (const PageSlice& slice : slices) chunks.emplace_back(slice.first_row, slice.last_row);
  return chunks;
}

struct ChunkCase {
  const char* name;
  std::size_t rows;
  std::size_t crowded;
  std::set<std::size_t> breaks;
  std::vector<std::pair<std::size_t, std::size_t>> chunks;
};

class RowChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(RowChunks, SplitWhereExpected) {
  const ChunkCase& c = GetParam();
  const auto slices = paginate_rows(rows_of(c.rows, c.crowded, c.breaks), 1);
  EXPECT_EQ(chunks_of(slices), c.chunks);
  // No position here overflows its chunk, so each chunk is one slice and that slice is also its
  // last.
  for (const PageSlice& slice : slices) EXPECT_TRUE(slice.is_last);
}

// Thirty rows exceed the 22 that fit, so they make two chunks of 15 with the cut after row 14. A
// break at 13 or 15 moves the cut to itself; on a tie 13 wins. A break at 11 is three rows off and
// is ignored. Moving the cut forward to 13 keeps the next chunk at 15 rows, 14 to 28, which leaves
// row 29 on its own.
INSTANTIATE_TEST_SUITE_P(
    Pagination, RowChunks,
    ::testing::Values(
        ChunkCase{"TenRowsFitOnePage", 10, 1, {}, {{0, 9}}},
        ChunkCase{"TwentyTwoRowsFitOnePage", 22, 1, {}, {{0, 21}}},
        ChunkCase{"ThirtyRowsMakeTwoHalves", 30, 1, {}, {{0, 14}, {15, 29}}},
        ChunkCase{"ABreakNearTheCutEndsTheChunk", 30, 1, {13}, {{0, 13}, {14, 28}, {29, 29}}},
        ChunkCase{"TheNearestBreakWins", 30, 1, {12, 15}, {{0, 15}, {16, 29}}},
        ChunkCase{
            "EquallyNearBreaksTakeTheEarlier", 30, 1, {13, 15}, {{0, 13}, {14, 28}, {29, 29}}},
        ChunkCase{"ABreakTooFarAwayIsIgnored", 30, 1, {11}, {{0, 14}, {15, 29}}},
        // 5 cells: rows of 18 mm, so 8 rows per page.
        ChunkCase{"FiveCellsAllowEightRows", 8, 5, {}, {{0, 7}}},
        ChunkCase{"FiveCellsSplitNineRows", 9, 5, {}, {{0, 4}, {5, 8}}},
        ChunkCase{"FiveCellsSplitTwentyRows", 20, 5, {}, {{0, 6}, {7, 13}, {14, 19}}}),
    [](const auto& info) { return info.param.name; });

TEST(Pagination, ACrowdedChunkRepeatsWithTheNextCells) {
  // A chunk of 4 rows is 38.75 mm high: 18 cells fit in one position.
  const auto thirty = paginate_rows(rows_of(4, 30), 1);
  // The last three values are the first cell, the cells per position and whether the chunk ends
  // here.
  EXPECT_THAT(thirty, ElementsAre(PageSlice{0, 3, 0, 18, false}, PageSlice{0, 3, 18, 18, true}));

  // The slices stop after four: they start at cells 0, 18, 36 and 54 and cover 72 cells, so 28 of
  // the 100 get no slice of their own.
  const auto hundred = paginate_rows(rows_of(4, 100), 1);
  EXPECT_THAT(hundred, ElementsAre(PageSlice{0, 3, 0, 18, false}, PageSlice{0, 3, 18, 18, false},
                                   PageSlice{0, 3, 36, 18, false}, PageSlice{0, 3, 54, 18, true}));
}

TEST(Pagination, APageWithoutDayColumnsUsesTheSmallestRowHeight) {
  // 22 rows stay on one page although a position holds 5 cells; 3 of them fit per page.
  EXPECT_EQ(chunks_of(paginate_rows(rows_of(22, 5), 0)),
            (std::vector<std::pair<std::size_t, std::size_t>>{{0, 21}, {0, 21}}));
}

TEST(Pagination, PageLabelsNameTheRowsAndThePageNumber) {
  SchedulePage page;
  page.rows = rows_of(30);
  // The label takes the start of the slice's first row and the end of its last, so only these two
  // fields need real times.
  page.rows[15].start_text = "11:15";
  page.rows[29].end_text = "14:00";
  EXPECT_EQ(page_label_text(page, 15, 29, 2, 2), "11:15–14:00  ·  2/2");
}

}  // namespace
}  // namespace tessaryn::exporters
