/*
 * Pins down the text side of the domain values: enum names and their order, and the Unicode
 * helpers for trimming, decoding, case mapping and comparison. The enum checks go both ways, from
 * value to name and from name to value, where an unknown name gives an empty optional. The decoder
 * is tested against well-formed and ill-formed bytes, with the code point count held to the same
 * result as the full decoding.
 */
#include <gtest/gtest.h>

#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "domain/src/values/unicode_text.hpp"
#include "domain/tests/support/enum_from_name.hpp"

namespace tessaryn::domain {
namespace {

TEST(EnumNamesTest, NamesFollowDeclarationOrder) {
  EXPECT_EQ(name_of(DayOfWeek::Monday), "Monday");
  EXPECT_EQ(name_of(DayOfWeek::Sunday), "Sunday");
  // Sunday closes the week at 6, so code that sorts or stores the number depends on this
  // declaration order.
  EXPECT_EQ(static_cast<int>(DayOfWeek::Sunday), 6);
  EXPECT_LT(DayOfWeek::Friday, DayOfWeek::Saturday);
  EXPECT_EQ(day_of_week_from_name("Wednesday"), DayOfWeek::Wednesday);
  // Name lookup is case-sensitive: a lower-case first letter is already an unknown name.
  EXPECT_EQ(day_of_week_from_name("monday"), std::nullopt);
  EXPECT_EQ(name_of(SlotKind::Break), "Break");
  EXPECT_EQ(slot_kind_from_name("Class"), SlotKind::Class);
  EXPECT_LT(TeacherSlotAvoidanceLevel::Strong, TeacherSlotAvoidanceLevel::Blocked);
  EXPECT_EQ(avoidance_level_from_name("Soft"), TeacherSlotAvoidanceLevel::Soft);
  EXPECT_EQ(name_of(ComplementaryScheduling::Together), "Together");
  EXPECT_EQ(complementary_scheduling_from_name("Independent"),
            ComplementaryScheduling::Independent);
  EXPECT_EQ(complementary_scheduling_from_name(""), std::nullopt);
}

TEST(UnicodeTextTest, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim_white_space("  \t Ana \n"), "Ana");
  EXPECT_EQ(trim_white_space("\u00a0\u2003Ana Pérez\u3000"), "Ana Pérez");
  EXPECT_EQ(trim_white_space("\u200bAna"), "\u200bAna");  // zero-width space is no White_Space
  // U+2028, the line separator, is white space too, so nothing is left.
  EXPECT_EQ(trim_white_space(" \u2028 "), "");
  EXPECT_EQ(trim_white_space(""), "");
}

TEST(UnicodeTextTest, CountsCodePointsAndChecksUtf8) {
  EXPECT_EQ(code_point_count("Ñandú"), 5u);
  // The first letter takes four bytes in UTF-8 but is one code point, so five bytes count as 2.
  EXPECT_EQ(code_point_count("𝔸b"), 2u);
  EXPECT_TRUE(is_valid_utf8("Ñandú 𝔸"));
  // A two-byte lead with nothing after it.
  EXPECT_FALSE(is_valid_utf8("\xC3"));
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(is_valid_utf8("\xC0\x80"));      // overlong
  EXPECT_EQ(to_utf8(to_code_points("añ𝔸")), "añ𝔸");
}

// Each ill-formed run becomes one U+FFFD covering the longest prefix that could have begun a
// valid sequence, so the code points after it survive.
TEST(UnicodeTextTest, ReplacesEachIllFormedRunByOneReplacementCharacter) {
  // In the second case three bytes begin a four-byte sequence that "z" breaks off: they become one
  // U+FFFD, "z" is kept, and the count is 2.
  const struct {
    std::string_view bytes;
    std::u32string code_points;
  } cases[] = {
      {"a\xC3", U"a\uFFFD"},
      {"\xF0\x9F\x98z", U"\uFFFDz"},
      {"\xE0\x80z", U"\uFFFD\uFFFDz"},  // overlong: the lead alone, then a stray byte
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"\x80\xC0\xF5", U"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(to_code_points(test.bytes), test.code_points) << test.bytes;
    // Counting must treat ill-formed bytes exactly as decoding does, or lengths would disagree
    // with the decoded text.
    EXPECT_EQ(code_point_count(test.bytes), test.code_points.size()) << test.bytes;
  }
  // Encoding has its own bad input: a lone surrogate and a value above U+10FFFF have no UTF-8
  // form, and each becomes U+FFFD.
  EXPECT_EQ(to_utf8(U"\xD800\U0010FFFFx"), "\uFFFD\U0010FFFFx");
  EXPECT_EQ(to_utf8(std::u32string(1, char32_t{0x110000})), "\uFFFD");
}

TEST(UnicodeTextTest, MapsCaseWithTheFullRootMappings) {
  // One letter can become two: six code points go in and seven come out, so callers can't assume
  // equal lengths.
  EXPECT_EQ(to_upper_full("straße"), "STRASSE");
  // The ordinal sign has no capital and passes through unchanged.
  EXPECT_EQ(to_upper_full("ñandú ª"), "ÑANDÚ ª");
  EXPECT_EQ(to_upper_full("istanbul"), "ISTANBUL");  // no Turkish dotted capital
  EXPECT_EQ(to_lower_full("ÁLGEBRA"), "álgebra");
  EXPECT_TRUE(is_alphabetic(U'Á'));
  EXPECT_TRUE(is_alphabetic(U'º'));
  EXPECT_FALSE(is_alphabetic(U'1'));
  EXPECT_FALSE(is_alphabetic(U'-'));
}

TEST(UnicodeTextTest, NameComparisonFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(equal_ignoring_ascii_case("Aula 1A", "aula 1a"));
  EXPECT_FALSE(equal_ignoring_ascii_case("Ángel", "ángel"));
  EXPECT_FALSE(equal_ignoring_ascii_case("Aula", "Aula "));
  // "[" is 0x5B and "{" is 0x7B, the same 0x20 apart as "A" and "a"; folding by that bit without a
  // letter check would call them equal.
  EXPECT_FALSE(equal_ignoring_ascii_case("[", "{"));
  EXPECT_TRUE(equal_ignoring_ascii_case("", ""));
}

}  // namespace
}  // namespace tessaryn::domain
