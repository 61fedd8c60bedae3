/*
 * Writes a schedule export to disk as PDF files, one per page. All pages are rendered in memory
 * first, side by side; the files are then written one after another, list by list, with the
 * on-call page last. Rendered documents are found again by the address of their page, so the
 * schedule must stay in place for the whole run. A failure ends the run at once and leaves earlier
 * files where they are.
 */
#include "exporters/src/files/schedule_exporter.hpp"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/src/values/unicode_text.hpp"
#include "exporters/src/files/rendered_documents.hpp"
#include "exporters/src/files/safe_file_name.hpp"
#include "exporters/src/files/used_names.hpp"
#include "exporters/src/pdf/utc_date.hpp"
#include "exporters/src/platform/file_output.hpp"

namespace tessaryn::exporters {

namespace {

// Used when no class, teacher or room page carries a school name.
constexpr const char* kDefaultSchoolName = "School";

std::string school_name_of(const ScheduleExport& schedule) {
  for (const auto* pages : {&schedule.class_pages, &schedule.teacher_pages, &schedule.room_pages}) {
    for (const SchedulePage& page : *pages) {
      if (!page.school_name.empty()) return page.school_name;
    }
  }
  return kDefaultSchoolName;
}

// One export's run: the document rendered for each page, and the names taken per folder, so two
// page lists sent to the same folder never overwrite each other.
class ExportRun {
 public:
  // Rendering happens here, before any folder is made. A page that fails to render doesn't throw:
  // its error is stored and comes up when that page is due to be written.
  ExportRun(std::filesystem::path export_folder, std::span<const SchedulePage* const> pages,
            std::string_view date_text)
      : export_folder_(std::move(export_folder)) {
    auto documents = render_documents(pages, date_text, export_render_workers());
    for (std::size_t page = 0; page < pages.size(); ++page) {
      // render_documents keeps the order of the pages, so the same index pairs a page with its
      // document.
      documents_.emplace(pages[page], std::move(documents[page]));
    }
  }

  const std::filesystem::path& export_folder() const { return export_folder_; }

  std::expected<std::uint64_t, ExportError> write_pages(const std::string& folder_label,
                                                        const std::vector<SchedulePage>& pages) {
    // An empty list makes no folder and counts as zero pages.
    if (pages.empty()) return 0;
    const std::string folder_name = safe_file_name(folder_label);
    const std::filesystem::path folder = export_folder_ / folder_name;
    if (auto made = make_folder(folder); !made) return std::unexpected(made.error());
    // Keyed by the cleaned folder name, not the label: "A/B" and "A:B" both become "A-B" and must
    // share one set of taken names.
    UsedNames& used = used_names_[folder_name];
    for (const SchedulePage& page : pages) {
      auto written = write_page(folder, used, page);
      if (!written) return std::unexpected(written.error());
    }
    return pages.size();
  }

  // Goes straight into the export folder, which is made here as well because the page lists may
  // all have been empty.
  std::expected<void, ExportError> write_root_page(const SchedulePage& page) {
    if (auto made = make_folder(export_folder_); !made) return std::unexpected(made.error());
    return write_page(export_folder_, root_names_, page);
  }

 private:
  // The export's own folder, then the one asked for in it, each checked as ours once made and
  // before anything goes into it.
  std::expected<void, ExportError> make_folder(const std::filesystem::path& folder) {
    // Parent before child: the export folder is created and checked before the folder inside it is
    // touched. For the root page both entries are the same folder, and the steps simply run twice.
    for (const std::filesystem::path& own : {export_folder_, folder}) {
      if (auto created = create_folders(own); !created) {
        return std::unexpected(ExportError::io(created.error()));
      }
      if (auto checked = check_own_folder(own); !checked) {
        return std::unexpected(ExportError::io(checked.error()));
      }
    }
    return {};
  }

  std::expected<void, ExportError> write_page(const std::filesystem::path& folder, UsedNames& used,
                                              const SchedulePage& page) {
    // Names are claimed after cleaning, since two different entity names can become the same file
    // name.
    const std::string name = used.claim(safe_file_name(page.entity_name));
    // The page must be the very object given to the constructor; a copy has another address, and
    // at() would throw.
    const std::expected<std::string, ExportError>& bytes = documents_.at(&page);
    if (!bytes) return std::unexpected(bytes.error());
    // The extension is appended as text, so a dot inside the name stays: "1.A" becomes "1.A.pdf".
    if (auto written = write_file_replacing(folder / (name + ".pdf"), *bytes); !written) {
      return std::unexpected(ExportError::io(written.error()));
    }
    return {};
  }

  std::filesystem::path export_folder_;
  // The keys point into the caller's schedule and are not owned.
  std::unordered_map<const SchedulePage*, std::expected<std::string, ExportError>> documents_;
  std::map<std::string, UsedNames> used_names_;
  UsedNames root_names_;
};

// Every page of the export.
std::vector<const SchedulePage*> pages_of(const ScheduleExport& schedule) {
  // Collects addresses, not copies, because write_page later looks documents up by those same
  // addresses.
  std::vector<const SchedulePage*> pages;
  for (const auto* list : {&schedule.class_pages, &schedule.teacher_pages, &schedule.room_pages}) {
    for (const SchedulePage& page : *list) pages.push_back(&page);
  }
  // Points at the page inside the optional, the same object that export_schedule hands to
  // write_root_page.
  if (schedule.on_call_page) pages.push_back(&*schedule.on_call_page);
  return pages;
}

// The path as Unicode text; bytes the path cannot express as UTF-8 read U+FFFD.
std::string path_text(const std::filesystem::path& path) {
  return domain::to_utf8(domain::to_code_points(path.native()));
}

}  // namespace

std::expected<ExportSummary, ExportError> PdfExporter::export_schedule(
    const ScheduleExport& schedule, const std::filesystem::path& picked_folder,
    std::chrono::year_month_day date) const {
  const std::string date_text = utc_date_text(date);
  // Only the school name is cleaned; the date is added after it, so the byte limit can't cut the
  // date off.
  ExportRun run(picked_folder / (safe_file_name(school_name_of(schedule)) + " " + date_text),
                pages_of(schedule), date_text);

  ExportSummary summary{.output_dir = path_text(run.export_folder())};
  // The order of these calls decides which error is reported when several pages failed to render:
  // classes, teachers, rooms, then on-call. A count is set once its whole list is written, and an
  // error returns no summary at all.
  auto classes = run.write_pages(schedule.classes_folder, schedule.class_pages);
  if (!classes) return std::unexpected(classes.error());
  summary.class_count = *classes;
  auto teachers = run.write_pages(schedule.teachers_folder, schedule.teacher_pages);
  if (!teachers) return std::unexpected(teachers.error());
  summary.teacher_count = *teachers;
  auto rooms = run.write_pages(schedule.rooms_folder, schedule.room_pages);
  if (!rooms) return std::unexpected(rooms.error());
  summary.room_count = *rooms;
  if (schedule.on_call_page) {
    if (auto written = run.write_root_page(*schedule.on_call_page); !written) {
      return std::unexpected(written.error());
    }
    summary.on_call_count = 1;
  }
  return summary;
}

}  // namespace tessaryn::exporters
