/*
 * Joins the two steps of an export: school, solution and labels become page data, which the given
 * exporter writes below the picked folder. The exporter's summary or error is passed on unchanged.
 */
#include "exporters/src/export_roster_pdfs.hpp"

#include "exporters/src/schedule/build_schedule_export.hpp"

namespace tessaryn::exporters {

std::expected<ExportSummary, ExportError> export_roster_pdfs(
    const domain::School& school, const roster::RosterSolution& solution,
    const ExportLabels& labels, const std::filesystem::path& picked_folder,
    std::chrono::year_month_day date, const ScheduleExporter& exporter) {
  return exporter.export_schedule(build_schedule_export(school, solution, labels), picked_folder,
                                  date);
}

}  // namespace tessaryn::exporters
