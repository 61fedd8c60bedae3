#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "exporters/src/errors/export_error.hpp"
#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/src/schedule/schedule_page.hpp"

namespace tessaryn::exporters {

// The PDF bytes of one schedule page, titled "<entity> — <title>", on as many A4 landscape
// pages as its rows and cells need; every page shows the date text. A Render error carries
// the PDF writer's message.
std::expected<std::string, ExportError> render_schedule_document(const SchedulePage& page,
                                                                 FontFaces& fonts,
                                                                 std::string_view date_text);

// "HH:MM–HH:MM  ·  n/N": the times of a PDF page's rows and its number among count.
std::string page_label_text(const SchedulePage& page, std::size_t first_row, std::size_t last_row,
                            std::size_t number, std::size_t count);

}  // namespace tessaryn::exporters
