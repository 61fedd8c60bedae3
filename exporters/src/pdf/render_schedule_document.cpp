/*
 * Renders one schedule page into the bytes of a PDF. The rows are cut into slices first; then one
 * document is opened, the fonts are embedded and each slice is drawn on a PDF page of its own.
 * Font and writer failures both come back as a Render error.
 */
#include "exporters/src/pdf/render_schedule_document.hpp"

#include "exporters/src/pdf/draw_schedule_page.hpp"
#include "exporters/src/pdf/page_slices.hpp"
#include "exporters/src/pdf/pdf_document.hpp"
#include "exporters/src/pdf/text_drawing.hpp"

namespace tessaryn::exporters {
namespace {

constexpr std::string_view kScheduleLayer = "schedule";

}  // namespace

// Both row numbers are inclusive and must exist in page.rows. Rows from 08:00 to 12:30 on the
// second of three pages give "08:00–12:30  ·  2/3".
std::string page_label_text(const SchedulePage& page, std::size_t first_row, std::size_t last_row,
                            std::size_t number, std::size_t count) {
  return page.rows[first_row].start_text + "\u2013" + page.rows[last_row].end_text + "  \u00b7  " +
         std::to_string(number) + "/" + std::to_string(count);
}

std::expected<std::string, ExportError> render_schedule_document(const SchedulePage& page,
                                                                 FontFaces& fonts,
                                                                 std::string_view date_text) {
  const std::vector<PageSlice> slices = paginate_rows(page.rows, page.days.size());
  PdfDocument document(page.entity_name + " \u2014 " + page.title, kScheduleLayer);
  auto embedded = embed_fonts(document, fonts);
  if (!embedded) return std::unexpected(ExportError::render(embedded.error()));

  // Holds references to the document, the fonts and the handles, so all three must outlive it.
  TextDrawing text(document, fonts, *embedded);
  for (std::size_t i = 0; i < slices.size(); ++i) {
    // The document already opens with its first page.
    if (i > 0) document.new_page();
    std::optional<std::string> label;
    // A lone page needs no label, and without rows there are no times to take.
    if (slices.size() > 1 && !page.rows.empty()) {
      label = page_label_text(page, slices[i].first_row, slices[i].last_row, i + 1, slices.size());
    }
    draw_schedule_page(document, text, page, slices[i], label, date_text);
  }
  auto bytes = std::move(document).finish();
  if (!bytes) return std::unexpected(ExportError::render(bytes.error()));
  return std::move(*bytes);
}

}  // namespace tessaryn::exporters
