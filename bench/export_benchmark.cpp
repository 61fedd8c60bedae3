// The rendering of an export's documents: a week of 5 days and 7 periods with a break, one
// lesson in each period, on as many pages as pbs exports (169), on 1, 2 and 4 threads.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "exporters/src/files/rendered_documents.hpp"

namespace tessaryn::exporters {
namespace {

// Also the number of items counted for each iteration, so the reported rate is in pages.
constexpr int kPages = 169;
constexpr int kPeriods = 7;

// All texts follow from the page, period and day numbers, with nothing random, so every thread
// count renders the same pages.
std::vector<SchedulePage> week_pages() {
  const std::vector<DayColumn> days = {{"Lunes", domain::DayOfWeek::Monday},
                                       {"Martes", domain::DayOfWeek::Tuesday},
                                       {"Miércoles", domain::DayOfWeek::Wednesday},
                                       {"Jueves", domain::DayOfWeek::Thursday},
                                       {"Viernes", domain::DayOfWeek::Friday}};
  std::vector<SchedulePage> pages;
  for (int page = 0; page < kPages; ++page) {
    SchedulePage built{.school_name = "Instituto de Ejemplo",
                       .entity_name = "Grupo " + std::to_string(page),
                       .title = "Horario del grupo",
                       .days = days,
                       .rows = {},
                       .kind = PageKind::class_group};
    for (int period = 0; period < kPeriods; ++period) {
      ScheduleRow row{.start_text = std::to_string(8 + period) + ":00",
                      .end_text = std::to_string(8 + period) + ":55",
                      .cells = {},
                      .break_label = std::nullopt};
      // The break takes the fourth row, at 11:00, with one empty cell per day so that it is as
      // wide as the others. The other six rows hold the lessons, 30 a page.
      if (period == 3) {
        row.cells.resize(days.size());
        row.break_label = "Recreo";
      } else {
        for (std::size_t day = 0; day < days.size(); ++day) {
          // On page 3, period 2 and day 1 this gives "Matemáticas 6", "Docente 32" and "Aula 4".
          row.cells.push_back({ScheduleCell{
              "Matemáticas " + std::to_string((page + period + day) % 9),
              "Docente " + std::to_string((page * 7 + period * 5 + day) % 40),
              "Aula " + std::to_string((page + day) % 40), "#2f4ea8", CellKind::lesson}});
        }
      }
      built.rows.push_back(std::move(row));
    }
    pages.push_back(std::move(built));
  }
  return pages;
}

void BM_RenderExportDocuments(benchmark::State& state) {
  const std::vector<SchedulePage> pages = week_pages();
  // These pointers refer into `pages`, which must stay alive and unchanged while they are used.
  // Both are built before the timed loop.
  std::vector<const SchedulePage*> in_order;
  for (const SchedulePage& page : pages) in_order.push_back(&page);
  const auto workers = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    auto documents = render_documents(in_order, "2026-12-21", workers);
    // Keeps the compiler from dropping a rendering whose result nobody reads.
    benchmark::DoNotOptimize(documents);
  }
  state.SetItemsProcessed(state.iterations() * kPages);
}
// Wall time is what counts here, since CPU time is by default that of the main thread alone and
// would miss work done on the others.
BENCHMARK(BM_RenderExportDocuments)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tessaryn::exporters

BENCHMARK_MAIN();
