#pragma once

#include <chrono>
#include <expected>
#include <filesystem>

#include "exporters/src/errors/export_error.hpp"
#include "exporters/src/files/export_summary.hpp"
#include "exporters/src/schedule/schedule_page.hpp"

namespace tessaryn::exporters {

// Writes the documents of an export below the folder the user picked.
class ScheduleExporter {
 public:
  virtual ~ScheduleExporter() = default;

  // The export folder "<school> <date>" below picked_folder, with one sub-folder per page
  // kind and the on-call document in the export folder itself. Stops at the first failure;
  // what was written before it stays.
  virtual std::expected<ExportSummary, ExportError> export_schedule(
      const ScheduleExport& schedule, const std::filesystem::path& picked_folder,
      std::chrono::year_month_day date) const = 0;
};

// The exporter that writes one PDF document per page. Holds no state.
class PdfExporter final : public ScheduleExporter {
 public:
  std::expected<ExportSummary, ExportError> export_schedule(
      const ScheduleExport& schedule, const std::filesystem::path& picked_folder,
      std::chrono::year_month_day date) const override;
};

}  // namespace tessaryn::exporters
