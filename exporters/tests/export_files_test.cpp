/*
 * Exercises the way from page data to PDF files on disk: turning names into distinct file names,
 * rendering pages on one or several threads, and writing them below a dated folder. The exporter
 * tests share a fixture that gives the running test its own temporary folder and removes it
 * afterwards. Small helpers build a one-row page and list the names in a folder. Some tests read
 * the finished documents back with pdfinfo and pdftotext, so these tools must be installed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "exporters/src/files/rendered_documents.hpp"
#include "exporters/src/files/safe_file_name.hpp"
#include "exporters/src/files/schedule_exporter.hpp"
#include "exporters/src/files/used_names.hpp"
#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/src/pdf/render_schedule_document.hpp"
#include "exporters/src/pdf/utc_date.hpp"
#include "exporters/tests/support/command_output.hpp"

namespace tessaryn::exporters {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
namespace fs = std::filesystem;

struct NameCase {
  std::string text;
  std::string expected;
};

class SafeFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, MakesTheNameSafe) {
  EXPECT_EQ(safe_file_name(GetParam().text), GetParam().expected);
}

// Spaces and dots go from both ends, including the no-break and the ideographic space, and a name
// with nothing left becomes "untitled". Tabs and line breaks turn into spaces, other control
// characters and reserved ones into "-", and an invalid UTF-8 byte into U+FFFD. Thus
// "../../etc/passwd" loses its leading dots and keeps its inner ones. The explicit length 9 keeps
// the zero byte inside the text instead of ending it there.
INSTANTIATE_TEST_SUITE_P(Names, SafeFileName,
                         ::testing::Values(NameCase{"IES Sol: Norte", "IES Sol- Norte"},
                                           NameCase{"a\"b*c/d:e<f>g?h\\i|j", "a-b-c-d-e-f-g-h-i-j"},
                                           NameCase{"  . . ", "untitled"},
                                           NameCase{"...", "untitled"}, NameCase{"..", "untitled"},
                                           NameCase{"", "untitled"},
                                           NameCase{" .hidden. ", "hidden"},
                                           NameCase{"\u00a0Año 1º\u3000", "Año 1º"},
                                           NameCase{"../../etc/passwd", "-..-etc-passwd"},
                                           NameCase{"Tab\there\nline", "Tab here line"},
                                           NameCase{std::string("nul\0byte\x1b", 9), "nul-byte-"},
                                           NameCase{"\tLeading tab", "Leading tab"},
                                           NameCase{"Größe \xff", "Größe \uFFFD"}));

TEST(SafeFileName, CutsLongNamesOnACharacterBoundary) {
  std::string long_name;
  for (int i = 0; i < 150; ++i) long_name += "é";  // two bytes each
  const std::string safe = safe_file_name(long_name);
  // The text has 300 bytes. Reaching the limit exactly works because the limit is even, so the cut
  // falls between two-byte letters.
  EXPECT_EQ(safe.size(), kMaxSafeNameBytes);
  EXPECT_EQ(safe, long_name.substr(0, kMaxSafeNameBytes));
  // These are 201 bytes, and the cut leaves the space at the end. It must go too, so trimming has
  // to happen after the cut as well.
  EXPECT_EQ(safe_file_name(std::string(199, 'a') + " b"), std::string(199, 'a'));
}

TEST(UsedNames, NumbersRepeatedNamesFromTwo) {
  UsedNames used;
  EXPECT_EQ(used.claim("1A"), "1A");
  EXPECT_EQ(used.claim("1A"), "1A (2)");
  // "1A (2)" was already handed out as a numbered name, so asking for it directly is a repeat. The
  // next "1A" then moves on to 3. Upper and lower case count as different names.
  EXPECT_EQ(used.claim("1A (2)"), "1A (2) (2)");
  EXPECT_EQ(used.claim("1A"), "1A (3)");
  EXPECT_EQ(used.claim("1a"), "1a");
}

TEST(ExportSummary, SerializesItsKeysInOrder) {
  // The four counts differ, so two swapped fields would show in the text.
  const ExportSummary summary{"/home/u/Colegio \"Ejemplo\" 2025-03-07", 12, 40, 18, 1};
  EXPECT_EQ(summary.serialize(),
            R"({"outputDir":"/home/u/Colegio \"Ejemplo\" 2025-03-07","classCount":12,)"
            R"("teacherCount":40,"roomCount":18,"onCallCount":1})");
}

TEST(UtcDate, IsZeroPadded) {
  using namespace std::chrono;
  EXPECT_EQ(utc_date_text(year_month_day{year{2025}, month{3}, day{7}}), "2025-03-07");
  // floor drops the time of day, so a minute before midnight still belongs to 31 December.
  const auto moment = sys_days{year{2024} / 12 / 31} + hours{23} + minutes{59};
  EXPECT_EQ(utc_date_text(year_month_day{floor<days>(moment)}), "2024-12-31");
}

SchedulePage page_named(std::string name, std::string school = "Colegio Ejemplo") {
  SchedulePage page;
  page.school_name = std::move(school);
  page.entity_name = std::move(name);
  page.title = "Class schedule";
  page.days = {{"Monday", domain::DayOfWeek::Monday}};
  ScheduleRow row{"08:00",
                  "08:55",
                  {{ScheduleCell{"Maths", "Ana", "Room 1", "#2f4ea8", CellKind::lesson}}},
                  std::nullopt};
  page.rows = {row};
  return page;
}

// Returns a set because directory_iterator gives no fixed order. It lists files and folders alike,
// so leftovers show up in an exact comparison.
std::set<std::string> file_names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

constexpr std::chrono::year_month_day kDate{std::chrono::year{2025}, std::chrono::month{3},
                                            std::chrono::day{7}};

class PdfExporterFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tessaryn-export-files-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Has folder names but no pages; a test adds the pages it needs, and without them this is the
  // empty export.
  ScheduleExport schedule() const {
    ScheduleExport schedule;
    schedule.classes_folder = "Classes";
    schedule.teachers_folder = "Teachers";
    schedule.rooms_folder = "Rooms";
    return schedule;
  }

  fs::path root_;
  PdfExporter exporter_;
};

TEST_F(PdfExporterFiles, AnEmptyExportCreatesNothing) {
  const auto summary = exporter_.export_schedule(schedule(), root_ / "picked", kDate);
  ASSERT_TRUE(summary.has_value());
  // With no page to take a school name from, the folder is called "School". The path is reported
  // although nothing is created, not even the picked folder.
  EXPECT_EQ(summary->output_dir, (root_ / "picked" / "School 2025-03-07").string());
  EXPECT_EQ(
      summary->class_count + summary->teacher_count + summary->room_count + summary->on_call_count,
      0u);
  EXPECT_FALSE(fs::exists(root_ / "picked"));
}

TEST_F(PdfExporterFiles, RepeatedAndUnsafeNamesGetTheirOwnFiles) {
  ScheduleExport built = schedule();
  // "A/B" and "A:B" both become "A-B", so names must be compared after they are made into file
  // names, not before.
  for (const char* name : {"1A", "1A", "1A", "...", "A/B", "A:B"}) {
    built.class_pages.push_back(page_named(name, "IES Sol: Norte"));
  }
  built.room_pages.push_back(page_named("Aula 1"));
  built.on_call_page = page_named("On call");
  const auto summary = exporter_.export_schedule(built, root_, kDate);
  ASSERT_TRUE(summary.has_value()) << summary.error().text();

  // The room and on-call pages carry a different school name; the folder follows the class pages.
  const fs::path folder = root_ / "IES Sol- Norte 2025-03-07";
  EXPECT_EQ(summary->output_dir, folder.string());
  EXPECT_EQ(summary->class_count, 6u);
  EXPECT_EQ(summary->teacher_count, 0u);
  EXPECT_EQ(summary->room_count, 1u);
  EXPECT_EQ(summary->on_call_count, 1u);
  EXPECT_EQ(file_names(folder / "Classes"),
            (std::set<std::string>{"1A.pdf", "1A (2).pdf", "1A (3).pdf", "untitled.pdf", "A-B.pdf",
                                   "A-B (2).pdf"}));
  // There is no teacher page, so no Teachers folder appears. The on-call page lies directly in the
  // dated folder.
  EXPECT_EQ(file_names(folder), (std::set<std::string>{"Classes", "Rooms", "On call.pdf"}));
  // The document's title keeps the original "A:B"; just the file name is changed.
  EXPECT_THAT(testing::command_output("pdfinfo " +
                                      testing::shell_quoted(folder / "Classes" / "A-B (2).pdf")),
              HasSubstr("Title:           A:B — Class schedule"));
}

TEST_F(PdfExporterFiles, PageListsSharingAFolderNeverOverwriteEachOther) {
  ScheduleExport built = schedule();
  // Two page lists now write to one folder, so repeated names must be counted per folder and not
  // per list.
  built.teachers_folder = "Classes";
  // The folder name passes through the same rules as a file name and becomes "-Escape", which
  // keeps it below the dated folder. The last check confirms that nothing else appears in the
  // root.
  built.rooms_folder = "../Escape";
  built.class_pages.push_back(page_named("Lab"));
  built.teacher_pages.push_back(page_named("Lab"));
  built.room_pages.push_back(page_named("Lab"));
  const auto summary = exporter_.export_schedule(built, root_, kDate);
  ASSERT_TRUE(summary.has_value()) << summary.error().text();
  const fs::path folder = root_ / "Colegio Ejemplo 2025-03-07";
  EXPECT_EQ(file_names(folder / "Classes"), (std::set<std::string>{"Lab.pdf", "Lab (2).pdf"}));
  EXPECT_EQ(file_names(folder / "-Escape"), (std::set<std::string>{"Lab.pdf"}));
  EXPECT_EQ(file_names(root_), (std::set<std::string>{"Colegio Ejemplo 2025-03-07"}));
}

TEST_F(PdfExporterFiles, AFolderThatCannotBeMadeIsAnIoError) {
  // A plain file stands where the parent folder should be, so the dated folder below it cannot be
  // created.
  std::ofstream(root_ / "a file") << "not a folder";
  ScheduleExport built = schedule();
  built.class_pages.push_back(page_named("1A"));
  const auto summary = exporter_.export_schedule(built, root_ / "a file", kDate);
  ASSERT_FALSE(summary.has_value());
  EXPECT_EQ(summary.error().kind, ExportError::Kind::io);
  EXPECT_THAT(summary.error().text(), HasSubstr("io error: "));
  EXPECT_THAT(summary.error().message, HasSubstr("a file"));
}

// In a folder others may write to, another user can make the export's dated folder first.
TEST_F(PdfExporterFiles, AnExportFolderThatIsALinkOrAnotherUsersIsAnIoErrorAndGetsNothing) {
  ScheduleExport built = schedule();
  built.class_pages.push_back(page_named("1A"));
  const fs::path dated = root_ / "Colegio Ejemplo 2025-03-07";
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  // The link leads to a real, empty folder, so writing through it would succeed. The emptiness
  // check below shows that the export stopped before writing.
  fs::create_directory_symlink(elsewhere, dated);
  auto summary = exporter_.export_schedule(built, root_, kDate);
  ASSERT_FALSE(summary.has_value());
  EXPECT_EQ(summary.error().kind, ExportError::Kind::io);
  EXPECT_THAT(summary.error().message,
              HasSubstr("a link stands where the export's folder goes: " + dated.string()));
  EXPECT_TRUE(fs::is_empty(elsewhere));

  if (::geteuid() != 0) return;
  // Only root can hand a folder to another user.
  fs::remove(dated);
  fs::create_directory(dated);
  ASSERT_EQ(::chown(dated.c_str(), 65534, 65534), 0);
  summary = exporter_.export_schedule(built, root_, kDate);
  ASSERT_FALSE(summary.has_value());
  EXPECT_THAT(summary.error().message,
              HasSubstr("the export's folder belongs to another user: " + dated.string()));
  EXPECT_TRUE(fs::is_empty(dated));
}

TEST_F(PdfExporterFiles, ASecondRunReplacesFilesWholeAndLeavesNoTemporaryFiles) {
  ScheduleExport built = schedule();
  built.class_pages.push_back(page_named("1A"));
  ASSERT_TRUE(exporter_.export_schedule(built, root_, kDate).has_value());
  const fs::path file = root_ / "Colegio Ejemplo 2025-03-07" / "Classes" / "1A.pdf";
  // The temporary stream closes at the end of the statement, so the five bytes are on disk before
  // the second run.
  std::ofstream(file, std::ios::trunc) << "stale";
  ASSERT_TRUE(exporter_.export_schedule(built, root_, kDate).has_value());
  EXPECT_GT(fs::file_size(file), 1000u);
  // The second run must reuse the name instead of moving on to "1A (2)", so claimed names last for
  // one run.
  EXPECT_EQ(file_names(file.parent_path()), (std::set<std::string>{"1A.pdf"}));
}

TEST(RenderScheduleDocument, AFontTheWriterCannotEmbedIsARenderError) {
  // Four bytes that form no font make embedding fail; the failure must come back as an error value
  // that names the face.
  static const unsigned char kGarbage[] = {1, 2, 3, 4};
  FontFaces fonts(FontFiles{kGarbage, kGarbage, kGarbage});
  const auto bytes = render_schedule_document(page_named("1A"), fonts, "2025-03-07");
  ASSERT_FALSE(bytes.has_value());
  EXPECT_EQ(bytes.error().kind, ExportError::Kind::render);
  EXPECT_THAT(bytes.error().message, HasSubstr("IBM Plex Sans Regular"));
}

// A document with its creation time, and the identifier drawn from it, blanked out.
std::string without_date(std::string document) {
  static const std::regex kCreated(R"(/CreationDate \(D:[0-9]+Z\))");
  static const std::regex kIdentifier(R"(/ID \[<[0-9a-f]+> ?<[0-9a-f]+>\])");
  // Two renderings of one page can fall in different seconds. With both fields blanked, equal
  // pages must give equal bytes.
  return std::regex_replace(std::regex_replace(document, kCreated, "/CreationDate ()"), kIdentifier,
                            "/ID []");
}

TEST(RenderDocuments, SideBySideEachIsItsPagesDocumentInThePagesOrder) {
  std::vector<SchedulePage> pages;
  for (int n = 0; n < 12; ++n) {
    SchedulePage page = page_named("Grupo " + std::to_string(n));
    // Pages of different lengths, so that the threads finish out of order.
    page.rows.resize(1 + n % 5, page.rows[0]);
    // The page's number in its cells reveals results in the wrong order. The list grows from 1
    // cell for n = 0 to 78 for n = 11, so the work per page differs widely.
    page.rows[0].cells[0].assign(
        1 + 7 * n, ScheduleCell{"Tutoría " + std::to_string(n), "Ana", std::nullopt, std::nullopt,
                                CellKind::lesson});
    pages.push_back(std::move(page));
  }
  std::vector<const SchedulePage*> in_order;
  // Pointers are taken after the vector is complete, since a later push_back could move the pages
  // and leave them dangling.
  for (const SchedulePage& page : pages) in_order.push_back(&page);

  const auto side_by_side = render_documents(in_order, "2025-03-07", 4);
  ASSERT_EQ(side_by_side.size(), pages.size());
  FontFaces fonts;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const auto alone = render_schedule_document(pages[n], fonts, "2025-03-07");
    ASSERT_TRUE(alone.has_value() && side_by_side[n].has_value()) << n;
    // Comparing inside EXPECT_TRUE makes a failure print the page number instead of two whole PDF
    // documents.
    EXPECT_TRUE(without_date(*side_by_side[n]) == without_date(*alone)) << "page " << n;
  }
  const auto one_thread = render_documents(in_order, "2025-03-07", 1);
  ASSERT_EQ(one_thread.size(), pages.size());
  for (std::size_t n = 0; n < pages.size(); ++n) {
    EXPECT_TRUE(without_date(*one_thread[n]) == without_date(*side_by_side[n])) << "page " << n;
  }
  // No pages with four threads must give an empty result.
  EXPECT_TRUE(render_documents({}, "2025-03-07", 4).empty());
}

TEST(RenderScheduleDocument, CrowdedPositionsRepeatOnFourPagesWithAnOverflowBox) {
  SchedulePage page = page_named("Guardia");
  page.rows.resize(4, page.rows[0]);
  // Of the 100 cells, the overflow box counts 28, which leaves 72 shown across the four pages.
  page.rows[0].cells[0].assign(
      100, ScheduleCell{"Ana", std::nullopt, std::nullopt, std::nullopt, CellKind::on_call});
  FontFaces fonts;
  const auto bytes = render_schedule_document(page, fonts, "2025-03-07");
  ASSERT_TRUE(bytes.has_value());
  const fs::path file =
      fs::temp_directory_path() / ("tessaryn-crowded-" + std::to_string(::getpid()) + ".pdf");
  // The temporary stream is closed at the end of this statement, so the tools below read a
  // complete file.
  std::ofstream(file, std::ios::binary) << *bytes;
  EXPECT_THAT(testing::command_output("pdfinfo " + testing::shell_quoted(file)),
              HasSubstr("Pages:           4\n"));
  const std::string text =
      testing::command_output("pdftotext " + testing::shell_quoted(file) + " -");
  EXPECT_THAT(text, HasSubstr("+28"));
  // pdftotext reads the label's double spaces as one.
  EXPECT_THAT(text, HasSubstr("08:00–08:55 · 1/4"));
  EXPECT_THAT(text, HasSubstr("08:00–08:55 · 4/4"));
  // This test has no fixture to tidy up after it, so it removes its file itself.
  fs::remove(file);
}

}  // namespace
}  // namespace tessaryn::exporters
