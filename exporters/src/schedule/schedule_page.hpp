#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/src/values/day_of_week.hpp"

namespace tessaryn::exporters {

enum class PageKind : std::uint8_t { class_group = 0, teacher = 1, room = 2, on_call = 3 };

// The values index the fallback colours of the documents.
enum class CellKind : std::uint8_t { lesson = 0, elective = 1, on_call = 2, complementary = 3 };

// One entry shown in one grid position.
struct ScheduleCell {
  std::string primary;
  std::optional<std::string> secondary;
  std::optional<std::string> tertiary;
  // "#" and six lower-case hexadecimal digits.
  std::optional<std::string> color;
  CellKind kind = CellKind::lesson;

  friend bool operator==(const ScheduleCell&, const ScheduleCell&) = default;
};

struct DayColumn {
  std::string label;
  domain::DayOfWeek day = domain::DayOfWeek::Monday;

  friend bool operator==(const DayColumn&, const DayColumn&) = default;
};

struct ScheduleRow {
  std::string start_text;  // "HH:MM"
  std::string end_text;    // "HH:MM"
  // One list per day column, in the order of the page's days.
  std::vector<std::vector<ScheduleCell>> cells;
  // Present exactly on break rows.
  std::optional<std::string> break_label;

  friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

// The data of one future PDF document.
struct SchedulePage {
  std::string school_name;
  std::string entity_name;
  std::string title;
  std::vector<DayColumn> days;
  // Never empty.
  std::vector<ScheduleRow> rows;
  PageKind kind = PageKind::class_group;

  friend bool operator==(const SchedulePage&, const SchedulePage&) = default;
};

// The document data of one export.
struct ScheduleExport {
  std::vector<SchedulePage> class_pages;
  std::vector<SchedulePage> teacher_pages;
  std::vector<SchedulePage> room_pages;
  std::string classes_folder;
  std::string teachers_folder;
  std::string rooms_folder;
  std::optional<SchedulePage> on_call_page;

  friend bool operator==(const ScheduleExport&, const ScheduleExport&) = default;
};

}  // namespace tessaryn::exporters
