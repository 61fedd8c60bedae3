/*
 * Merges the times and days of the bell schedule and the roster into numbered rows and columns,
 * then cuts an entity's page out of that grid. The grid is built first; an entity's cells start
 * from empty_cells, are filled by place_cell and end in make_schedule_page. These steps must use
 * the same grid, because its row and column numbers index the cells directly.
 */
#include "exporters/src/schedule/schedule_grid.hpp"

#include <set>

namespace tessaryn::exporters {

namespace {

using TimeKey = std::pair<domain::TimeOfDay, domain::TimeOfDay>;

// Collects the times and days of every bell slot and roster entry.
struct GridKeys {
  std::map<TimeKey, bool> teaching_of_key;
  std::set<domain::DayOfWeek> days;

  void add(domain::DayOfWeek day, domain::TimeOfDay start, domain::TimeOfDay end, bool teaching) {
    auto [it, inserted] = teaching_of_key.try_emplace({start, end}, teaching);
    // try_emplace leaves an existing flag alone, so it is raised here and never lowered. A break
    // at 10:00-10:30 on Monday and a class at those times on Tuesday give one teaching row,
    // whichever comes first.
    if (!inserted && teaching) it->second = true;
    days.insert(day);
  }
  // A roster entry counts as teaching, so it also turns a bell break with the same times into a
  // teaching row.
  void add(const roster::RosteringSlot& slot) { add(slot.day_of_week, slot.start, slot.end, true); }
};

}  // namespace

EntityCells ScheduleGrid::empty_cells() const {
  return EntityCells(rows.size(), std::vector<std::vector<ScheduleCell>>(days.size()));
}

ScheduleGrid build_schedule_grid(const domain::School& school,
                                 const roster::RosterSolution& solution,
                                 const ExportLabels& labels) {
  GridKeys keys;
  for (const domain::TimeSlot* slot : school.schedule().time_slots()) {
    keys.add(slot->day_of_week, slot->start_time, slot->end_time,
             slot->kind == domain::SlotKind::Class);
  }
  for (const auto& entry : solution.assignments) keys.add(entry.slot);
  for (const auto& entry : solution.elective_sessions) keys.add(entry.slot);
  for (const auto& entry : solution.on_call_sessions) keys.add(entry.slot);
  for (const auto& entry : solution.complementary_sessions) keys.add(entry.slot);

  ScheduleGrid grid;
  // The map already orders the keys by start, then end.
  for (const auto& [key, teaching] : keys.teaching_of_key) {
    // The size before push_back is the index of the row about to be added, so the two lines must
    // keep their order.
    grid.row_of_times.emplace(key, grid.rows.size());
    grid.rows.push_back({key.first, key.second, !teaching});
  }
  for (domain::DayOfWeek day : keys.days) {
    grid.column_of_day.emplace(day, grid.days.size());
    // The day's numeric value picks the label, so the weekdays must stay first in
    // kExportLabelKeys, in the order of DayOfWeek.
    grid.days.push_back({labels.*kExportLabelKeys[static_cast<std::size_t>(day)].member, day});
  }
  return grid;
}

void place_cell(const ScheduleGrid& grid, EntityCells& cells, const roster::RosteringSlot& slot,
                ScheduleCell cell) {
  auto row = grid.row_of_times.find({slot.start, slot.end});
  auto column = grid.column_of_day.find(slot.day_of_week);
  if (row == grid.row_of_times.end() || column == grid.column_of_day.end()) return;
  cells[row->second][column->second].push_back(std::move(cell));
}

std::optional<SchedulePage> make_schedule_page(const ScheduleGrid& grid, PageKind kind,
                                               std::string title, std::string school_name,
                                               std::string entity_name, EntityCells cells,
                                               const std::string& break_label) {
  std::optional<std::size_t> first;
  std::size_t last = 0;
  for (std::size_t row = 0; row < cells.size(); ++row) {
    for (const auto& position : cells[row]) {
      if (position.empty()) continue;
      if (!first) first = row;
      last = row;
      // Leaves just the inner loop, so last moves on to later occupied rows. With rows 1 and 3
      // occupied the page gets rows 1, 2 and 3, the empty one included.
      break;
    }
  }
  if (!first) return std::nullopt;

  SchedulePage page{.school_name = std::move(school_name),
                    .entity_name = std::move(entity_name),
                    .title = std::move(title),
                    .days = grid.days,
                    .rows = {},
                    .kind = kind};
  for (std::size_t row = *first; row <= last; ++row) {
    const GridRow& grid_row = grid.rows[row];
    page.rows.push_back({.start_text = domain::format_hh_mm(grid_row.start),
                         .end_text = domain::format_hh_mm(grid_row.end),
                         .cells = std::move(cells[row]),
                         .break_label = grid_row.is_break ? std::optional<std::string>(break_label)
                                                          : std::nullopt});
  }
  return page;
}

}  // namespace tessaryn::exporters
