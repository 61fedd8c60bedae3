/*
 * Checks how a colour text becomes red, green and blue fractions, which colour a cell takes when
 * its text is missing or unreadable, and how two colours mix. The parsing cases share one
 * parameterised test, where nullopt marks a text that must be rejected.
 */
#include <gtest/gtest.h>

#include "exporters/src/pdf/colours.hpp"

namespace tessaryn::exporters {
namespace {

struct ColourCase {
  const char* text;
  std::optional<Rgb> expected;
};

class CellColourText : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CellColourText, ReadsAsExpected) {
  EXPECT_EQ(parse_cell_colour(GetParam().text), GetParam().expected) << GetParam().text;
}

// Three digits are doubled one by one, so "#abc" reads aa, bb, cc; of eight digits the last two
// are ignored. "#+1+2+3" has the right length, but a sign is no hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Colours, CellColourText,
    ::testing::Values(ColourCase{"#1A2B3C", Rgb{0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0}},
                      ColourCase{"#1a2b3c", Rgb{0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0}},
                      ColourCase{"1a2b3c", Rgb{0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0}},
                      ColourCase{"#abc", Rgb{0xaa / 255.0, 0xbb / 255.0, 0xcc / 255.0}},
                      ColourCase{"#ff000080", Rgb{1, 0, 0}}, ColourCase{"#12345", std::nullopt},
                      ColourCase{"#12g456", std::nullopt}, ColourCase{"##123456", std::nullopt},
                      ColourCase{"", std::nullopt}, ColourCase{"#+1+2+3", std::nullopt}));

TEST(CellColour, FallsBackToTheColourOfItsKind) {
  ScheduleCell cell;
  cell.color = "#12345";
  cell.kind = CellKind::elective;
  EXPECT_EQ(cell_colour(cell), (Rgb{0.541, 0.416, 0.122}));
  cell.color.reset();
  cell.kind = CellKind::lesson;
  EXPECT_EQ(cell_colour(cell), (Rgb{0.184, 0.306, 0.659}));
  cell.kind = CellKind::complementary;
  EXPECT_EQ(cell_colour(cell), (Rgb{0.58, 0.565, 0.498}));
  cell.color = "#ffffff";
  EXPECT_EQ(cell_colour(cell), (Rgb{1, 1, 1}));
}

TEST(CellColour, TintsMixTowardsTheOtherColour) {
  // The weight belongs to the first colour: green is 0.14 * 0 + 0.86 * 1 = 0.86, blue 0.14 * 0.5 +
  // 0.86 * 1 = 0.93.
  const Rgb tint = mix(Rgb{1, 0, 0.5}, 0.14, Rgb{1, 1, 1});
  EXPECT_DOUBLE_EQ(tint.red, 1);
  EXPECT_DOUBLE_EQ(tint.green, 0.86);
  EXPECT_DOUBLE_EQ(tint.blue, 0.93);
}

}  // namespace
}  // namespace tessaryn::exporters
