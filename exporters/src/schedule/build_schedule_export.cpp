/*
 * Turns a solved roster into schedule pages for class groups, teachers and rooms, plus one for
 * on-call duty. PageBuilder prepares the lookups and the slot grid once; each page method starts
 * from empty cells, places the matching entries by slot and hands the cells to make_schedule_page.
 * build_schedule_export runs these methods over the school's entities, leaves out those that yield
 * no page and adds the folder names from the labels.
 */
#include "exporters/src/schedule/build_schedule_export.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "domain/src/subject_color/subject_color.hpp"
#include "exporters/src/schedule/export_lookups.hpp"
#include "exporters/src/schedule/schedule_grid.hpp"

namespace tessaryn::exporters {

namespace {

using domain::EntityId;

bool contains(const std::vector<EntityId>& ids, const EntityId& id) {
  return std::ranges::find(ids, id) != ids.end();
}

// The other texts and the colour keep the defaults of ScheduleCell.
ScheduleCell single_line_cell(std::string primary, CellKind kind) {
  ScheduleCell cell;
  cell.primary = std::move(primary);
  cell.kind = kind;
  return cell;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern does not
// loop: "a" to "aa" turns "aba" into "aabaa". The pattern must not be empty, since an empty one
// matches everywhere.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Zero takes the plural label, like every count other than one. With the label "{count} options",
// 3 gives "3 options".
std::string options_text(std::size_t option_count, const ExportLabels& labels) {
  if (option_count == 1) return labels.options_one;
  return replace_all(labels.options_many, "{count}", std::to_string(option_count));
}

// Takes the names by value, so sorting leaves the caller's list alone. An empty list gives an
// empty text.
std::string joined_sorted(std::vector<std::string> names, std::string_view separator) {
  std::ranges::sort(names);  // std::string compares as unsigned bytes, so in UTF-8 byte order
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += separator;
    text += names[i];
  }
  return text;
}

// Holds the school, solution and labels by reference, so they must outlive the builder. The page
// methods are const and share nothing but the prepared lookups and grid, so they can run in any
// order.
class PageBuilder {
 public:
  PageBuilder(const domain::School& school, const roster::RosterSolution& solution,
              const ExportLabels& labels)
      : school_(school),
        solution_(solution),
        labels_(labels),
        lookups_(school),
        grid_(build_schedule_grid(school, solution, labels)) {}

  std::optional<SchedulePage> class_group_page(const domain::ClassGroup& group) const {
    EntityCells cells = grid_.empty_cells();
    // On a class group's page the second text names the teachers and the third the room.
    place_lessons(
        cells, [&](const auto& entry) { return entry.class_group_id == group.id; },
        [&](const auto& entry) {
          return lookups_.teacher_text(entry.teacher_id, entry.co_teacher_id);
        },
        [&](const auto& entry) { return lookups_.room_name(entry.room_id); });
    // A class group sees an elective session as one cell that sums up its options, while teacher
    // and room pages show the matching options one by one. Options in Physics and Biology give the
    // block's name, "Biology · Physics" and the label for two options; no colour is set, as
    // several subjects share the cell.
    for (const auto& entry : solution_.elective_sessions) {
      const domain::ElectiveBlock* block = lookups_.elective_block(entry.block_id);
      // Without its block the session has no name to show, so it is skipped even if the group
      // takes part.
      if (block == nullptr || !contains(entry.participating_class_group_ids, group.id)) continue;
      std::vector<std::string> subject_names;
      for (const auto& option : entry.subject_sessions) {
        subject_names.push_back(lookups_.subject_name(option.subject_id));
      }
      place_cell(grid_, cells, entry.slot,
                 {.primary = block->name,
                  .secondary = joined_sorted(std::move(subject_names), " · "),
                  .tertiary = options_text(entry.subject_sessions.size(), labels_),
                  .color = std::nullopt,
                  .kind = CellKind::elective});
    }
    return page(PageKind::class_group, labels_.class_schedule, group.name, std::move(cells));
  }

  std::optional<SchedulePage> teacher_page(const domain::Teacher& teacher) const {
    EntityCells cells = grid_.empty_cells();
    // Generic because lessons and elective options both carry these two ids. Co-teaching counts as
    // teaching, so a shared lesson appears on both teachers' pages.
    const auto teaches_it = [&](const auto& entry) {
      return entry.teacher_id == teacher.id || entry.co_teacher_id == teacher.id;
    };
    const auto room_of = [&](const auto& entry) { return lookups_.room_name(entry.room_id); };
    // The teacher is already the page's subject, so the second text names the class group instead.
    place_lessons(
        cells, teaches_it,
        [&](const auto& entry) { return lookups_.class_group_name(entry.class_group_id); },
        room_of);
    place_elective_options(cells, teaches_it, room_of);
    for (const auto& entry : solution_.on_call_sessions) {
      if (!contains(entry.teacher_ids, teacher.id)) continue;
      place_cell(grid_, cells, entry.slot, single_line_cell(labels_.on_call, CellKind::on_call));
    }
    for (const auto& entry : solution_.complementary_sessions) {
      if (!contains(entry.teacher_ids, teacher.id)) continue;
      const domain::ComplementaryActivity* activity = lookups_.activity(entry.activity_id);
      // Unlike an elective without its block, an activity that cannot be found still takes up its
      // slot, shown as "?" without code or colour, so the teacher's time does not look free.
      ScheduleCell cell = single_line_cell("?", CellKind::complementary);
      if (activity != nullptr) {
        cell.primary = activity->name;
        cell.secondary = activity->code;
        cell.color = domain::color_to_hex(activity->color);
      }
      place_cell(grid_, cells, entry.slot, std::move(cell));
    }
    return page(PageKind::teacher, labels_.teacher_schedule, teacher.full_name, std::move(cells));
  }

  std::optional<SchedulePage> room_page(const domain::Room& room) const {
    EntityCells cells = grid_.empty_cells();
    // Each elective option has its own room, so the options of one session can end up on different
    // room pages.
    const auto in_room = [&](const auto& entry) { return entry.room_id == room.id; };
    const auto teachers_of = [&](const auto& entry) {
      return lookups_.teacher_text(entry.teacher_id, entry.co_teacher_id);
    };
    place_lessons(
        cells, in_room,
        [&](const auto& entry) { return lookups_.class_group_name(entry.class_group_id); },
        teachers_of);
    place_elective_options(cells, in_room, teachers_of);
    return page(PageKind::room, labels_.room_schedule, room.name, std::move(cells));
  }

  // The one page that belongs to no single entity; the on-call label serves as its entity name.
  std::optional<SchedulePage> on_call_page() const {
    EntityCells cells = grid_.empty_cells();
    for (const auto& entry : solution_.on_call_sessions) {
      std::vector<std::string> names;
      // One cell per teacher: a session with three teachers places three cells in the same slot.
      for (const EntityId& id : entry.teacher_ids) names.push_back(lookups_.teacher_name(id));
      // Sorted before placing, so the cells of a session go in by name. Sorting is per session;
      // two sessions in one slot are not merged into a single order.
      std::ranges::stable_sort(names);
      for (std::string& name : names) {
        place_cell(grid_, cells, entry.slot, single_line_cell(std::move(name), CellKind::on_call));
      }
    }
    return page(PageKind::on_call, labels_.on_call_schedule, labels_.on_call, std::move(cells));
  }

 private:
  // A lesson cell for every lesson entry that matches: the subject, two texts of the entry,
  // the subject's colour.
  template <typename Matches, typename Second, typename Third>
  void place_lessons(EntityCells& cells, Matches matches, Second second, Third third) const {
    // Lessons are placed in the solution's order, without sorting. The callbacks run only for
    // entries that match.
    for (const roster::RosteredAssignment& entry : solution_.assignments) {
      if (!matches(entry)) continue;
      place_cell(grid_, cells, entry.slot,
                 {.primary = lookups_.subject_name(entry.subject_id),
                  .secondary = second(entry),
                  .tertiary = third(entry),
                  .color = lookups_.subject_color(entry.subject_id),
                  .kind = CellKind::lesson});
    }
  }

  // An elective cell for every subject option that matches, of every entry whose block
  // exists: the block, the option's subject, a text of the option, the subject's colour.
  template <typename Matches, typename Third>
  void place_elective_options(EntityCells& cells, Matches matches, Third third) const {
    for (const roster::RosteredElectiveSession& entry : solution_.elective_sessions) {
      const domain::ElectiveBlock* block = lookups_.elective_block(entry.block_id);
      if (block == nullptr) continue;
      for (const roster::RosteredElectiveSubjectSession& option : entry.subject_sessions) {
        // The test looks at the option, not the session, so a teacher or room matching two options
        // of one session gets two cells. Both use the session's slot, as options have no other
        // time here.
        if (!matches(option)) continue;
        place_cell(grid_, cells, entry.slot,
                   {.primary = block->name,
                    .secondary = lookups_.subject_name(option.subject_id),
                    .tertiary = third(option),
                    .color = lookups_.subject_color(option.subject_id),
                    .kind = CellKind::elective});
      }
    }
  }

  // Adds what every page shares: the grid, the school's name and the break label. An empty result
  // passes through to the caller.
  std::optional<SchedulePage> page(PageKind kind, const std::string& title,
                                   const std::string& entity_name, EntityCells cells) const {
    return make_schedule_page(grid_, kind, title, school_.name(), entity_name, std::move(cells),
                              labels_.break_label);
  }

  const domain::School& school_;
  const roster::RosterSolution& solution_;
  const ExportLabels& labels_;
  ExportLookups lookups_;
  ScheduleGrid grid_;
};

// Keeps the order of the entities and drops those for which make returns nothing, so the result
// can be shorter than the input. The pointers are dereferenced unchecked and must not be null.
template <typename Entity, typename MakePage>
std::vector<SchedulePage> pages_of(const std::vector<const Entity*>& entities, MakePage make) {
  std::vector<SchedulePage> pages;
  for (const Entity* entity : entities) {
    if (auto page = make(*entity)) pages.push_back(std::move(*page));
  }
  return pages;
}

}  // namespace

ScheduleExport build_schedule_export(const domain::School& school,
                                     const roster::RosterSolution& solution,
                                     const ExportLabels& labels) {
  // A single builder serves all pages, so the grid and lookups are computed once per export.
  const PageBuilder builder(school, solution, labels);
  // The three page lists may be empty, and on_call_page stays optional, so callers must handle its
  // absence.
  return {
      .class_pages = pages_of(school.class_groups(),
                              [&](const auto& group) { return builder.class_group_page(group); }),
      .teacher_pages = pages_of(school.teachers(),
                                [&](const auto& teacher) { return builder.teacher_page(teacher); }),
      .room_pages =
          pages_of(school.rooms(), [&](const auto& room) { return builder.room_page(room); }),
      .classes_folder = labels.classes_folder,
      .teachers_folder = labels.teachers_folder,
      .rooms_folder = labels.rooms_folder,
      .on_call_page = builder.on_call_page(),
  };
}

}  // namespace tessaryn::exporters
