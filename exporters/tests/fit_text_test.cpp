/*
 * Checks the embedded font files and the measuring and shortening of text that rest on them.
 * `facts_of` opens a font file with FreeType directly, so the version, family and em size are read
 * without going through `FontFaces`. The other font tests build their own `FontFaces` and share no
 * state; they compare advances in em, then the texts `fit_text` returns for a size in points and a
 * width in millimetres. The last test pins how numbers turn into font roles.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <string>

#include "exporters/src/fonts/embedded_fonts.hpp"
#include "exporters/src/fonts/fit_text.hpp"
#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/tests/support/font_role_numbers.hpp"

namespace tessaryn::exporters {
namespace {

// The version string (name ID 5) and units per em of a font file, read with FreeType.
struct FontFacts {
  std::string version;
  unsigned units_per_em = 0;
  std::string family;
};

// Uses EXPECT rather than ASSERT because a function that returns a value cannot hold a fatal
// assertion. After a failed load the facts stay empty with 0 units per em, so the caller's checks
// fail as well.
FontFacts facts_of(std::span<const unsigned char> file) {
  FontFacts facts;
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  // FreeType reads from the given memory without copying it, so `file` must stay valid until the
  // face is released.
  EXPECT_EQ(FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face),
            0);
  if (face != nullptr) {
    facts.units_per_em = face->units_per_EM;
    facts.family = face->family_name != nullptr ? face->family_name : "";
    for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_VERSION_STRING) {
        continue;
      }
      // A Macintosh record holds one byte per character and ends the search. A Windows record does
      // not, so a Macintosh record further on still replaces its text.
      if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        facts.version.assign(reinterpret_cast<const char*>(name.string), name.string_len);
        break;
      }
      // Windows names are UTF-16BE; the version string is ASCII.
      std::string text;
      // Starts at 1 to take the low byte of each pair: the bytes 00 56 00 65 give "Ve".
      for (FT_UInt at = 1; at < name.string_len; at += 2)
        text += static_cast<char>(name.string[at]);
      facts.version = text;
    }
    // The face goes before the library, because closing the library also destroys the faces it
    // still owns.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return facts;
}

TEST(EmbeddedFonts, AreThePlexFamiliesAtTheirVersions) {
  const FontFacts regular = facts_of(embedded_font_file(FontRole::regular));
  const FontFacts semibold = facts_of(embedded_font_file(FontRole::semibold));
  const FontFacts mono = facts_of(embedded_font_file(FontRole::mono));
  EXPECT_TRUE(regular.version.starts_with("Version 3.005")) << regular.version;
  EXPECT_TRUE(semibold.version.starts_with("Version 3.005")) << semibold.version;
  EXPECT_TRUE(mono.version.starts_with("Version 2.005")) << mono.version;
  // With 1000 units per em, an advance of 803 units is exactly the 0.803 em expected below.
  for (const FontFacts& facts : {regular, semibold, mono}) EXPECT_EQ(facts.units_per_em, 1000u);
  EXPECT_EQ(regular.family, "IBM Plex Sans");
  EXPECT_EQ(mono.family, "IBM Plex Mono");
}

TEST(GlyphAdvance, MatchesTheFontsAnchors) {
  FontFaces fonts;
  EXPECT_DOUBLE_EQ(fonts.glyph_advance(FontRole::regular, U'\u2026'), 0.803);
  EXPECT_DOUBLE_EQ(fonts.glyph_advance(FontRole::regular, U' '), 0.236);
  EXPECT_DOUBLE_EQ(fonts.glyph_advance(FontRole::regular, U'A'), 0.641);
  EXPECT_DOUBLE_EQ(fonts.glyph_advance(FontRole::semibold, U'\u2026'), 0.868);
  // The width is a sum of eleven advances, so a small tolerance absorbs the rounding that adds up.
  EXPECT_NEAR(fonts.text_width(FontRole::semibold, "Matemáticas"), 5.975, 1e-9);
}

TEST(FitText, ShortensAfterTheWordWithoutTheSpace) {
  FontFaces fonts;
  // At 8 pt one em is 2.822 mm. The first word (5.975 em) and the ellipsis (0.868 em) take 19.31
  // mm of the 21, and the space after the word is dropped rather than kept before the ellipsis.
  EXPECT_EQ(fit_text(fonts, FontRole::semibold, "Matemáticas Aplicadas", 8, 21), "Matemáticas…");
}

struct FitCase {
  // Becomes part of the test's name, so it may hold only letters and digits and must differ from
  // the other cases.
  const char* name;
  FontRole role;
  const char* text;
  double size;
  double max_mm;
  const char* expected;
};

class FitTextCases : public ::testing::TestWithParam<FitCase> {};

// The ellipsis alone is returned even where it is too wide (2.833 mm in 2.8), but zero or negative
// room gives nothing. In 5.2 mm "A…" fits with 5.09 mm, while "AA…" would need 7.36. In 7 mm, "A",
// two spaces and the ellipsis would fit with 6.76 mm, yet the spaces go. Five mono letters take 3
// em, or 10.58 mm of 10.6.
TEST_P(FitTextCases, GiveTheExpectedText) {
  FontFaces fonts;
  const FitCase& c = GetParam();
  EXPECT_EQ(fit_text(fonts, c.role, c.text, c.size, c.max_mm), c.expected);
}

// At 10 pt one em is 3.52778 mm; Sans "A" is 0.641 em (2.261 mm), "…" 0.803 em (2.833 mm).
INSTANTIATE_TEST_SUITE_P(
    Fitting, FitTextCases,
    ::testing::Values(
        FitCase{"FittingTextKeepsTrailingSpaces", FontRole::regular, "AA  ", 10, 50, "AA  "},
        FitCase{"NoRoomGivesTheEmptyText", FontRole::regular, "AA", 10, 0, ""},
        FitCase{"NegativeRoomGivesTheEmptyText", FontRole::regular, "AA", 10, -1, ""},
        FitCase{"LessThanTheEllipsisGivesItAlone", FontRole::regular, "AAAA", 10, 2.8, "…"},
        FitCase{"OneLetterBesideTheEllipsis", FontRole::regular, "AAAA", 10, 5.2, "A…"},
        FitCase{"SpacesBeforeTheCutAreDropped", FontRole::regular, "A   AAAA", 10, 7, "A…"},
        FitCase{"MonoTextThatFitsIsKept", FontRole::mono, "AAAAA", 10, 10.6, "AAAAA"}),
    [](const auto& info) { return info.param.name; });

TEST(TextWidth, MonoAdvancesAreEqualAndUnmappedCharactersAreHalfAnEm) {
  FontFaces fonts;
  for (char32_t c : {U'i', U'W', U'0', U'\u00e1', U'\u2026'}) {
    EXPECT_DOUBLE_EQ(fonts.glyph_advance(FontRole::mono, c), 0.6);
  }
  EXPECT_DOUBLE_EQ(fonts.glyph_advance(FontRole::mono, U'\U0001F600'), 0.5);
  EXPECT_DOUBLE_EQ(fonts.glyph_advance(FontRole::regular, U'\U0001F600'), 0.5);
  // The emoji is four bytes in UTF-8 but counts once, as 0.5 em, giving 1.782 em in total.
  EXPECT_DOUBLE_EQ(fonts.text_width(FontRole::regular, "A\U0001F600A"), 0.641 * 2 + 0.5);
  EXPECT_DOUBLE_EQ(fonts.text_width(FontRole::regular, ""), 0);
  EXPECT_NE(fonts.glyph_advance(FontRole::regular, U'i'),
            fonts.glyph_advance(FontRole::semibold, U'W'));
}

// Unreadable font data is no construction error: `parsed` reports it and measuring goes on with
// 0.5 em per character. The eleven letters of the sample give 5.5 em, where counting its twelve
// bytes would give 6. In 6 mm there is room for three characters of 1.764 mm, so two letters and
// the ellipsis remain.
TEST(TextWidth, AFontThatDoesNotParseMeasuresHalfAnEmPerCharacter) {
  static const unsigned char kGarbage[] = {1, 2, 3, 4};
  FontFaces fonts(FontFiles{kGarbage, kGarbage, kGarbage});
  EXPECT_FALSE(fonts.parsed(FontRole::regular));
  EXPECT_DOUBLE_EQ(fonts.text_width(FontRole::regular, "Matemáticas"), 5.5);
  // "…" counts 0.5 em too: 10 pt gives 1.764 mm per character.
  EXPECT_EQ(fit_text(fonts, FontRole::regular, "ABCDEF", 10, 6), "AB…");
}

// The numbers 0 and 1 have roles of their own; a negative number and one past the range are
// accepted and fall back to mono just as 2 does.
TEST(FontRoles, AnyOtherNumberSelectsMono) {
  EXPECT_EQ(font_role_from_number(0), FontRole::regular);
  EXPECT_EQ(font_role_from_number(1), FontRole::semibold);
  EXPECT_EQ(font_role_from_number(2), FontRole::mono);
  EXPECT_EQ(font_role_from_number(-1), FontRole::mono);
  EXPECT_EQ(font_role_from_number(7), FontRole::mono);
}

}  // namespace
}  // namespace tessaryn::exporters
