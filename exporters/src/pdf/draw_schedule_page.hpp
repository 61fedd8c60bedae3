#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exporters/src/pdf/page_slices.hpp"
#include "exporters/src/pdf/pdf_document.hpp"
#include "exporters/src/pdf/text_drawing.hpp"
#include "exporters/src/schedule/schedule_page.hpp"

namespace tessaryn::exporters {

// Draws one PDF page of a schedule page on the document's current page: the header with the
// date text, the day names, the slice's rows with their time texts and cells, and the grid.
void draw_schedule_page(PdfDocument& document, TextDrawing& text, const SchedulePage& page,
                        const PageSlice& slice, const std::optional<std::string>& page_label,
                        std::string_view date_text);

}  // namespace tessaryn::exporters
