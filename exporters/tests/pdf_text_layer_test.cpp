/*
 * Renders a small schedule, reads its text back with pdftotext and checks that names and subjects
 * survive, including characters the fonts cannot draw. `page_with` puts the texts into a page's
 * heading and single cell, and `text_of` takes that page through rendering, a temporary file and
 * the external tool. The cases differ in how drawable and missing characters are mixed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/src/pdf/render_schedule_document.hpp"
#include "exporters/tests/support/command_output.hpp"

namespace tessaryn::exporters {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// A one-row page whose heading and only cell carry the texts.
SchedulePage page_with(const std::string& entity, const std::string& subject,
                       const std::string& teacher) {
  SchedulePage page;
  page.school_name = "Colegio Ejemplo";
  page.entity_name = entity;
  page.title = "Teacher schedule";
  page.days = {{"Monday", domain::DayOfWeek::Monday}};
  // The inner braces are one day column holding one cell, matching the single entry in `days`.
  page.rows = {
      ScheduleRow{"08:00",
                  "08:55",
                  {{ScheduleCell{subject, teacher, "Room 1", "#2f4ea8", CellKind::lesson}}},
                  std::nullopt}};
  return page;
}

// The document's text as pdftotext reads it back.
std::string text_of(const SchedulePage& page) {
  FontFaces fonts;
  const auto bytes = render_schedule_document(page, fonts, "2025-03-07");
  // A failed render returns its message as the text, so the substring checks fail and print the
  // reason.
  if (!bytes) return "render failed: " + bytes.error().text();
  const fs::path file =
      fs::temp_directory_path() / ("tessaryn-text-layer-" + std::to_string(::getpid()) + ".pdf");
  std::ofstream(file, std::ios::binary) << *bytes;
  std::string text = testing::command_output("pdftotext " + testing::shell_quoted(file) + " -");
  fs::remove(file);
  return text;
}

struct TextCase {
  std::string name;
  std::string entity;
  std::string subject;
  std::string teacher;

  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const TextCase& given, std::ostream* out) { *out << given.name; }
};

class PdfTextLayer : public ::testing::TestWithParam<TextCase> {};

// The fonts have no glyphs for these scripts: the pages show boxes, but the text layer must
// carry each character, not the first one drawn with the same box.
TEST_P(PdfTextLayer, ReadsBackEveryCharacterAsDrawn) {
  const TextCase& given = GetParam();
  const std::string text = text_of(page_with(given.entity, given.subject, given.teacher));
  EXPECT_THAT(text, HasSubstr(given.entity));
  EXPECT_THAT(text, HasSubstr(given.subject));
  EXPECT_THAT(text, HasSubstr(given.teacher));
}

// In "学学校学" a text layer that kept one character per box would read back four equal characters and
// lose "校". The combining case spells its accents as separate code points; the comparison is by
// bytes, so a precomposed letter in the output would not match.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PdfTextLayer,
    ::testing::Values(TextCase{"Japanese", "山田 太郎", "学校", "田中 花子"},
                      TextCase{"LatinBesideMissingGlyphs", "José 山田 Núñez",
                               "Física 物理 y Química", "Ana 李 López"},
                      TextCase{"MissingGlyphAloneAndRepeated", "学", "学学校学",
                               "Ωμέγα 학교 Ωμέγα"},
                      TextCase{"CombiningCharacters", "Jose\u0301 Nu\u0301n\u0303ez",
                               "Fi\u0301sica", "A\u030Angstro\u0308m"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// If all missing glyphs read back as the first one drawn, the name would become "山山 山山"; the
// second check excludes exactly that.
TEST(PdfTextLayer, FindsAGivenNameAmongMissingGlyphs) {
  const std::string text = text_of(page_with("山田 太郎", "学校", "田中 花子"));
  EXPECT_THAT(text, HasSubstr("太郎"));
  EXPECT_THAT(text, Not(HasSubstr("山山")));
}

}  // namespace
}  // namespace tessaryn::exporters
