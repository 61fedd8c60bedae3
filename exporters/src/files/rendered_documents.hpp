#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exporters/src/errors/export_error.hpp"
#include "exporters/src/schedule/schedule_page.hpp"

namespace tessaryn::exporters {

// The documents of `pages`, rendered side by side on up to `workers` threads (this one among
// them), each thread with fonts of its own; in the order of the pages, each the document's
// bytes or the error that rendering it met. A thread that cannot start leaves its share to the
// others.
std::vector<std::expected<std::string, ExportError>> render_documents(
    std::span<const SchedulePage* const> pages, std::string_view date_text, unsigned workers);

// The threads an export renders on: the hardware's, at most four.
unsigned export_render_workers();

}  // namespace tessaryn::exporters
