#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/src/school/school.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "exporters/src/schedule/export_labels.hpp"
#include "exporters/src/schedule/schedule_page.hpp"
#include "roster/src/results/roster_solution.hpp"
#include "roster/src/results/rostering_slot.hpp"

namespace tessaryn::exporters {

struct GridRow {
  domain::TimeOfDay start;
  domain::TimeOfDay end;
  bool is_break = false;
};

// An entity's cells: one list per row and column of the grid.
using EntityCells = std::vector<std::vector<std::vector<ScheduleCell>>>;

// The week grid shared by every page of one export: one row per distinct (start, end) of the
// bell schedule and the roster, one column per day that either uses.
struct ScheduleGrid {
  std::vector<GridRow> rows;
  std::vector<DayColumn> days;
  std::map<std::pair<domain::TimeOfDay, domain::TimeOfDay>, std::size_t> row_of_times;
  std::map<domain::DayOfWeek, std::size_t> column_of_day;

  // A fresh rows x columns set of empty cell lists.
  EntityCells empty_cells() const;
};

ScheduleGrid build_schedule_grid(const domain::School& school,
                                 const roster::RosterSolution& solution,
                                 const ExportLabels& labels);

// Appends the cell at the position of the slot; a slot outside the grid drops the cell.
void place_cell(const ScheduleGrid& grid, EntityCells& cells, const roster::RosteringSlot& slot,
                ScheduleCell cell);

// The page of an entity: the grid rows from its first to its last occupied row, or none when
// the entity has no cell at all.
std::optional<SchedulePage> make_schedule_page(const ScheduleGrid& grid, PageKind kind,
                                               std::string title, std::string school_name,
                                               std::string entity_name, EntityCells cells,
                                               const std::string& break_label);

}  // namespace tessaryn::exporters
