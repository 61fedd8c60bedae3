#include "exporters/src/files/rendered_documents.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "exporters/src/fonts/font_faces.hpp"
#include "exporters/src/pdf/render_schedule_document.hpp"

namespace tessaryn::exporters {

namespace {

constexpr unsigned kMostRenderWorkers = 4;

}  // namespace

std::vector<std::expected<std::string, ExportError>> render_documents(
    std::span<const SchedulePage* const> pages, std::string_view date_text, unsigned workers) {
  std::vector<std::expected<std::string, ExportError>> documents(pages.size());
  std::atomic<std::size_t> next_page{0};
  // Each thread takes the next page not yet taken and renders it into its own slot.
  auto render_pages = [&] {
    FontFaces fonts;
    for (std::size_t page = next_page++; page < pages.size(); page = next_page++) {
      try {
        documents[page] = render_schedule_document(*pages[page], fonts, date_text);
      } catch (const std::exception& failure) {
        // Out of memory on a helper thread is the page's error, not the program's end.
        documents[page] = std::unexpected(ExportError::render(failure.what()));
      }
    }
  };
  const std::size_t wanted = std::min<std::size_t>(std::max(workers, 1U), pages.size());
  std::vector<std::jthread> helpers;
  for (std::size_t helper = 1; helper < wanted; ++helper) {
    try {
      helpers.emplace_back(render_pages);
    } catch (const std::system_error&) {
      break;
    }
  }
  render_pages();
  helpers.clear();
  return documents;
}

unsigned export_render_workers() {
  return std::clamp(std::thread::hardware_concurrency(), 1U, kMostRenderWorkers);
}

}  // namespace tessaryn::exporters
