/*
 * Exports a whole demo school into a temporary folder and inspects the resulting PDFs with the
 * command line tools pdfinfo, pdffonts and pdftotext, which must be installed. The export runs
 * once; then a task per document collects the tool output into a `DocumentReport`, and the test's
 * own thread checks the reports one after another. Finally the text of one teacher document and
 * one class document is searched for expected entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>
#include <sstream>
#include <string>

#include "exporters/src/export_roster_pdfs.hpp"
#include "exporters/src/pdf/utc_date.hpp"
#include "exporters/tests/support/command_output.hpp"
#include "exporters/tests/support/export_fixtures.hpp"
#include "exporters/tests/support/export_label_texts.hpp"

namespace tessaryn::exporters {
namespace {

using namespace testing;
using ::testing::HasSubstr;

// Fixed so that the folder name and the date printed in the documents can be compared literally.
constexpr std::chrono::year_month_day kDate{std::chrono::year{2025}, std::chrono::month{3},
                                            std::chrono::day{7}};

class PdfExportSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    picked_ = std::filesystem::temp_directory_path() /
              ("tessaryn-export-smoke-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left. The folder is not
    // created again, so the export starts without it.
    std::filesystem::remove_all(picked_);
  }
  void TearDown() override { std::filesystem::remove_all(picked_); }

  std::filesystem::path picked_;
};

struct DocumentReport {
  std::filesystem::path file;
  std::string title;
  std::string info;
  std::string fonts;
};

// pdfinfo and pdffonts of a document, run off the test's thread.
DocumentReport report_of(std::filesystem::path file, std::string title) {
  DocumentReport report{std::move(file), std::move(title), {}, {}};
  // Error output is captured too, so a tool that fails shows its message in the failed assertion.
  report.info = command_output("pdfinfo " + shell_quoted(report.file) + " 2>&1");
  report.fonts = command_output("pdffonts " + shell_quoted(report.file) + " 2>&1");
  return report;
}

// Every document is A4 landscape with its title, and embeds the three Plex fonts.
void expect_timetable_document(const DocumentReport& report) {
  // Adds the file's path to each failure below, which would otherwise not tell which of the many
  // documents it concerns.
  SCOPED_TRACE(report.file.string());
  EXPECT_THAT(report.info, HasSubstr("Title:           " + report.title + "\n"));
  EXPECT_THAT(report.info, HasSubstr("Page size:       841.89 x 595.28 pts (A4)"));
  EXPECT_THAT(report.info, HasSubstr("PDF version:     1.5"));
  // The trailing space matters: without it the semibold name would satisfy this check as well.
  EXPECT_THAT(report.fonts, HasSubstr("IBMPlexSans "));
  EXPECT_THAT(report.fonts, HasSubstr("IBMPlexSans-SmBld"));
  EXPECT_THAT(report.fonts, HasSubstr("IBMPlexMono"));
  // Every font embedded, subset and with a ToUnicode map.
  std::size_t font_lines = 0;
  std::istringstream lines(report.fonts);
  for (std::string line; std::getline(lines, line);) {
    // Skips the table's heading and ruler lines, which carry no font.
    if (!line.contains("IBMPlex")) continue;
    ++font_lines;
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(yes\s+yes\s+yes)"))) << line;
  }
  // Guards the loop above, which checks nothing when no font line is found, and also catches a
  // font that is embedded twice.
  EXPECT_EQ(font_lines, 3u);
}

TEST_F(PdfExportSmoke, WritesOneCheckedDocumentPerEntityAndTheOnCallDocument) {
  const ExportFixture fixture = demo_sized_fixture();
  const auto summary =
      export_roster_pdfs(fixture.school, fixture.roster, spanish_export_labels(), picked_, kDate);
  ASSERT_TRUE(summary.has_value()) << summary.error().text();

  const std::filesystem::path folder = picked_ / "IES Tessaryn- Centro de Ejemplo 2025-03-07";
  EXPECT_EQ(summary->output_dir, folder.string());
  EXPECT_EQ(summary->class_count, 12u);
  EXPECT_EQ(summary->teacher_count, 40u);
  EXPECT_EQ(summary->room_count, 15u);
  EXPECT_EQ(summary->on_call_count, 1u);

  std::vector<std::future<DocumentReport>> reports;
  for (const auto& [sub_folder, title] : {std::pair{"Grupos", "Horario de grupo"},
                                          {"Profesorado", "Horario del profesor"},
                                          {"Aulas", "Horario de aula"}}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder / sub_folder)) {
      reports.push_back(std::async(std::launch::async, report_of, entry.path(),
                                   entry.path().stem().string() + " \u2014 " + title));
      // Holds back the start of more tasks: with 8 reports begun it waits for report 0, with 16
      // for report 8. Waiting leaves the result in the future for the later `get`.
      if (reports.size() % 8 == 0) reports[reports.size() - 8].wait();
    }
  }
  // Counts the files actually on disk, before the on-call document is added, so stray or
  // overwritten documents show up here even when the summary's numbers are right.
  EXPECT_EQ(reports.size(), 12u + 40u + 15u);
  reports.push_back(std::async(std::launch::async, report_of, folder / "Guardia.pdf",
                               std::string("Guardia \u2014 Horario de guardias")));
  // The assertions run here rather than in the tasks, so the trace set for each document applies
  // to them.
  for (auto& report : reports) expect_timetable_document(report.get());

  // The final "-" makes pdftotext write to standard output, where the text is captured.
  const std::string teacher_text = command_output(
      "pdftotext -layout " + shell_quoted(folder / "Profesorado" / "Ana García López.pdf") + " -");
  EXPECT_THAT(teacher_text, HasSubstr("Ana García López"));
  EXPECT_THAT(teacher_text, HasSubstr("Matemáticas"));
  EXPECT_THAT(teacher_text, HasSubstr("Miércoles"));
  EXPECT_THAT(teacher_text, HasSubstr("08:00–08:55"));
  EXPECT_THAT(teacher_text, HasSubstr("2025-03-07"));

  const std::string class_text =
      command_output("pdftotext " + shell_quoted(folder / "Grupos" / "1º ESO A.pdf") + " -");
  EXPECT_THAT(class_text, HasSubstr("Optativa 1º ESO"));
  EXPECT_THAT(class_text, HasSubstr("3 opciones"));
  EXPECT_THAT(class_text, HasSubstr("Recreo"));
}

}  // namespace
}  // namespace tessaryn::exporters
