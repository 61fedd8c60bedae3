/*
 * Checks the text form of subject colours and the choice of a default colour for a new subject.
 * The choice goes through the palette in order, then through the numbered sequence of
 * derived_color, skipping colours in use, and finally returns to the first palette colour.
 * Expected values are compared as lower-case hex, the form color_to_hex writes.
 */
#include "domain/src/subject_color/subject_color.hpp"

#include <gtest/gtest.h>

namespace tessaryn::domain {
namespace {

// For valid text only: value() throws when parsing failed, which fails the calling test.
SubjectColor color(std::string_view text) { return parse_color(text).value(); }

TEST(SubjectColorTest, ReadsAndWritesTheTextForm) {
  EXPECT_EQ(color(" #2F4EA8 "), (SubjectColor{47, 78, 168}));
  EXPECT_EQ(color_to_hex(color(" #2F4EA8 ")), "#2f4ea8");
  EXPECT_EQ(color("#a1B2c3"), color("\t#A1B2C3\n"));
  // 8 is written as "08"; without the zero padding the text would have five digits and could not
  // be parsed back.
  EXPECT_EQ(color_to_hex(SubjectColor{8, 145, 178}), "#0891b2");
  for (const std::string_view bad :
       {"a1b2c3", "#a1b2c", "#a1b2c3d", "#g1b2c3", "#+1b2c3", "", "#2F4EA8FF"}) {
    const auto parsed = parse_color(bad);
    ASSERT_FALSE(parsed.has_value()) << bad;
    EXPECT_EQ(parsed.error().text(), "INVALID_SUBJECT_COLOR: must be a hex color like #RRGGBB");
  }
}

TEST(SubjectColorTest, TakesThePaletteInOrderThenDerivedColours) {
  std::set<SubjectColor> in_use;
  EXPECT_EQ(color_to_hex(pick_default_color(in_use)), "#2f4ea8");
  in_use.insert(color("#2f4ea8"));
  EXPECT_EQ(color_to_hex(pick_default_color(in_use)), "#0891b2");
  // With the whole palette taken, the next pick is derived_color(0), and once that is in use,
  // derived_color(1).
  in_use.insert(subject_colour_palette.begin(), subject_colour_palette.end());
  EXPECT_EQ(color_to_hex(pick_default_color(in_use)), "#b23434");
  in_use.insert(color("#b23434"));
  EXPECT_EQ(color_to_hex(pick_default_color(in_use)), "#34b258");
}

TEST(SubjectColorTest, DerivedSequenceStartsAsKnown) {
  const char* expected[] = {"#b23434", "#34b258", "#7d34b2", "#b2a234", "#349db2", "#b23478"};
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(color_to_hex(derived_color(i)), expected[i]);
}

TEST(SubjectColorTest, EndsWithTheFirstPaletteColourWhenEverythingIsTaken) {
  std::set<SubjectColor> in_use(subject_colour_palette.begin(), subject_colour_palette.end());
  for (std::uint32_t i = 0; i < 2000; ++i) in_use.insert(derived_color(i));
  // The 2000 insertions add only 756 new colours, so the derived sequence repeats itself. A search
  // for a free colour therefore needs an end, and the pick below returns a colour already in use.
  EXPECT_EQ(in_use.size(), 12u + 756u);
  EXPECT_EQ(pick_default_color(in_use), subject_colour_palette.front());
}

}  // namespace
}  // namespace tessaryn::domain
