#pragma once

#include <chrono>
#include <expected>
#include <filesystem>

#include "domain/src/school/school.hpp"
#include "exporters/src/errors/export_error.hpp"
#include "exporters/src/files/export_summary.hpp"
#include "exporters/src/files/schedule_exporter.hpp"
#include "exporters/src/schedule/export_labels.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::exporters {

// Writes the PDF timetables of a roster below the picked folder: the school must be the one
// at the roster's version, and the date (utc_today(), taken once by the caller) names the
// export folder and is printed on every page. Runs on the calling thread.
std::expected<ExportSummary, ExportError> export_roster_pdfs(
    const domain::School& school, const roster::RosterSolution& solution,
    const ExportLabels& labels, const std::filesystem::path& picked_folder,
    std::chrono::year_month_day date, const ScheduleExporter& exporter = PdfExporter{});

}  // namespace tessaryn::exporters
