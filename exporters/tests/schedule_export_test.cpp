/*
 * Checks how `build_schedule_export` turns a school and a roster into pages for classes, teachers,
 * rooms and on-call duty. `SmallSchool` supplies the entities and the weekly time grid, a test
 * adds roster entries to it, and `build` then produces the pages. The tests pin which pages exist,
 * what each cell says on each kind of page, the order of cells and names, and which rows and day
 * columns appear. Entries that refer to unknown ids are used on purpose, to fix what is shown in
 * their place. The final test covers the table that links label keys to members.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "domain/src/subject_color/subject_color.hpp"
#include "exporters/src/schedule/build_schedule_export.hpp"
#include "exporters/tests/support/export_fixtures.hpp"
#include "exporters/tests/support/export_label_texts.hpp"

namespace tessaryn::exporters {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Subjects 1-3, teachers 1-3, rooms 1-2, groups 1-2 and Monday and Tuesday 08:00-08:55,
// 08:55-09:50, a break 09:50-10:20 and 10:20-11:15.
struct SmallSchool {
  domain::School school{test_id(0x01, 1), "Colegio Ejemplo"};
  roster::RosterSolution roster;

  // Each change is checked with EXPECT, because a constructor cannot hold a fatal assertion. A
  // rejected change is therefore reported here, while the test goes on with an incomplete school.
  SmallSchool() {
    // The first element names `std::pair`, which fixes the type for the plain braces after it.
    for (auto [n, name] : {std::pair{1, "Matemáticas"}, {2, "Inglés"}, {3, "Biología"}}) {
      EXPECT_TRUE(change(school, domain::SubjectAdded{subject_id(n), name}).has_value());
    }
    // The names are out of alphabetical order relative to the ids, so a test can tell sorting by
    // name from sorting by id.
    for (auto [n, name] : {std::pair{1, "Zoe Vidal"}, {2, "Álex Ruiz"}, {3, "Bea Soto"}}) {
      EXPECT_TRUE(change(school, domain::TeacherAdded{teacher_id(n), "T" + std::to_string(n), name})
                      .has_value());
    }
    EXPECT_TRUE(change(school, domain::RoomAdded{room_id(1), "Aula 1", 30, {}}).has_value());
    EXPECT_TRUE(change(school, domain::RoomAdded{room_id(2), "Laboratorio", 30, {}}).has_value());
    EXPECT_TRUE(change(school, domain::ClassGroupAdded{class_group_id(1), "1A", 20}).has_value());
    EXPECT_TRUE(change(school, domain::ClassGroupAdded{class_group_id(2), "1B", 20}).has_value());
    // Slot ids run on across the days: Monday has 1 to 4 and Tuesday 5 to 8.
    std::uint16_t n = 1;
    for (DayOfWeek day : {DayOfWeek::Monday, DayOfWeek::Tuesday}) {
      for (auto [start, end, kind] : {std::tuple{at(8), at(8, 55), domain::SlotKind::Class},
                                      {at(8, 55), at(9, 50), domain::SlotKind::Class},
                                      {at(9, 50), at(10, 20), domain::SlotKind::Break},
                                      {at(10, 20), at(11, 15), domain::SlotKind::Class}}) {
        EXPECT_TRUE(change(school, domain::TimeSlotAdded{slot_id(n++), day, start, end, 0, kind})
                        .has_value());
      }
    }
  }

  // Reads the roster as it is at the time of the call, so entries must be added first.
  ScheduleExport build() const {
    return build_schedule_export(school, roster, english_export_labels());
  }
};

// The same day and times as the fixture's first slot, so entries placed here fall into an existing
// row instead of adding one.
roster::RosteringSlot monday_first() { return slot(DayOfWeek::Monday, at(8), at(8, 55)); }

std::vector<std::string> row_times(const SchedulePage& page) {
  std::vector<std::string> times;
  for (const ScheduleRow& row : page.rows) times.push_back(row.start_text + "-" + row.end_text);
  return times;
}

// Pages come from roster entries, not from the school: the fixture has teachers, rooms and groups,
// yet none of them gets a page. The folder names are filled in all the same.
TEST(BuildScheduleExport, ARosterWithoutEntriesHasNoPages) {
  const ScheduleExport built = SmallSchool().build();
  EXPECT_THAT(built.class_pages, IsEmpty());
  EXPECT_THAT(built.teacher_pages, IsEmpty());
  EXPECT_THAT(built.room_pages, IsEmpty());
  EXPECT_FALSE(built.on_call_page.has_value());
  EXPECT_EQ(built.classes_folder, "Classes");
  EXPECT_EQ(built.teachers_folder, "Teachers");
  EXPECT_EQ(built.rooms_folder, "Rooms");
}

// One lesson yields four pages: one group, two teachers and one room. Each page leaves out what
// its heading already says. The class cell gives teachers and room, the teacher cell group and
// room, and the room cell group and teachers.
TEST(BuildScheduleExport, ALessonShowsOnItsGroupTeacherAndRoomPages) {
  SmallSchool fixture;
  fixture.roster.assignments.push_back(lesson(class_group_id(1), subject_id(1), teacher_id(1),
                                              room_id(2), monday_first(), teacher_id(2)));
  const ScheduleExport built = fixture.build();
  // The event that adds a subject carries no colour, so the expected value is read back from the
  // school.
  const std::string colour =
      domain::color_to_hex(fixture.school.find_subject(subject_id(1))->color);

  ASSERT_THAT(built.class_pages, SizeIs(1));
  const SchedulePage& group = built.class_pages[0];
  EXPECT_EQ(group.school_name, "Colegio Ejemplo");
  EXPECT_EQ(group.entity_name, "1A");
  EXPECT_EQ(group.title, "Class schedule");
  EXPECT_EQ(group.kind, PageKind::class_group);
  // Both days of the time grid get a column, although the lesson is only on Monday. Rows are
  // trimmed, columns are not.
  EXPECT_THAT(group.days, ElementsAre(DayColumn{"Monday", DayOfWeek::Monday},
                                      DayColumn{"Tuesday", DayOfWeek::Tuesday}));
  ASSERT_THAT(group.rows, SizeIs(1));
  EXPECT_EQ(group.rows[0].start_text, "08:00");
  EXPECT_EQ(group.rows[0].end_text, "08:55");
  // Cells are indexed by day column, so index 1 is Tuesday, which has an empty list rather than
  // none.
  EXPECT_THAT(group.rows[0].cells[1], IsEmpty());
  EXPECT_THAT(group.rows[0].cells[0],
              ElementsAre(ScheduleCell{"Matemáticas", "Zoe Vidal + Álex Ruiz", "Laboratorio",
                                       colour, CellKind::lesson}));

  // Teacher and co-teacher each get the lesson, in teacher id order.
  ASSERT_THAT(built.teacher_pages, SizeIs(2));
  EXPECT_EQ(built.teacher_pages[0].entity_name, "Zoe Vidal");
  EXPECT_EQ(built.teacher_pages[1].entity_name, "Álex Ruiz");
  EXPECT_THAT(
      built.teacher_pages[1].rows[0].cells[0],
      ElementsAre(ScheduleCell{"Matemáticas", "1A", "Laboratorio", colour, CellKind::lesson}));

  ASSERT_THAT(built.room_pages, SizeIs(1));
  EXPECT_EQ(built.room_pages[0].entity_name, "Laboratorio");
  EXPECT_THAT(built.room_pages[0].rows[0].cells[0],
              ElementsAre(ScheduleCell{"Matemáticas", "1A", "Zoe Vidal + Álex Ruiz", colour,
                                       CellKind::lesson}));
}

// Main teacher and co-teacher are the same id here. Without removing the duplicate, the lesson
// would appear twice in the same position.
TEST(BuildScheduleExport, ATeacherWhoIsAlsoTheCoTeacherGetsOneCell) {
  SmallSchool fixture;
  fixture.roster.assignments.push_back(lesson(class_group_id(1), subject_id(1), teacher_id(1),
                                              room_id(1), monday_first(), teacher_id(1)));
  const ScheduleExport built = fixture.build();
  ASSERT_THAT(built.teacher_pages, SizeIs(1));
  EXPECT_THAT(built.teacher_pages[0].rows[0].cells[0], SizeIs(1));
}

// Id 9 was never added. The group exists, so its page shows the lesson with "?" for each unknown
// part and no colour. The unknown teacher and room get no pages of their own, which leaves those
// lists empty.
TEST(BuildScheduleExport, MissingEntitiesReadAsPlaceholders) {
  SmallSchool fixture;
  fixture.roster.assignments.push_back(
      lesson(class_group_id(1), subject_id(9), teacher_id(9), room_id(9), monday_first()));
  const ScheduleExport built = fixture.build();
  ASSERT_THAT(built.class_pages, SizeIs(1));
  EXPECT_THAT(built.class_pages[0].rows[0].cells[0],
              ElementsAre(ScheduleCell{"?", "?", "?", std::nullopt, CellKind::lesson}));
  EXPECT_THAT(built.teacher_pages, IsEmpty());
  EXPECT_THAT(built.room_pages, IsEmpty());
}

TEST(BuildScheduleExport, ElectiveCellsListTheirSortedOptions) {
  SmallSchool fixture;
  ASSERT_TRUE(change(fixture.school,
                     domain::ElectiveBlockAdded{block_id(1),
                                                "Optativa",
                                                {{subject_id(1), teacher_id(1), std::nullopt},
                                                 {subject_id(2), teacher_id(2), std::nullopt}},
                                                {class_group_id(1)},
                                                1})
                  .has_value());
  // Listed as subjects 1, 3 and 2, so the alphabetical order expected in the class cell cannot
  // come from the input order. The second option also has a co-teacher.
  const auto options = std::vector<roster::RosteredElectiveSubjectSession>{
      {subject_id(1), teacher_id(1), std::nullopt, room_id(1)},
      {subject_id(3), teacher_id(2), teacher_id(3), room_id(2)},
      {subject_id(2), teacher_id(2), std::nullopt, room_id(1)}};
  fixture.roster.elective_sessions.push_back(
      {block_id(1), monday_first(), {class_group_id(1)}, options});
  // A single option, to reach the singular label "1 option".
  fixture.roster.elective_sessions.push_back(
      {block_id(1), slot(DayOfWeek::Tuesday, at(8), at(8, 55)), {class_group_id(1)}, {options[0]}});
  // A block that no longer exists is left out of every page.
  fixture.roster.elective_sessions.push_back(
      {block_id(9), slot(DayOfWeek::Tuesday, at(8, 55), at(9, 50)), {class_group_id(1)}, options});
  const ScheduleExport built = fixture.build();

  ASSERT_THAT(built.class_pages, SizeIs(1));
  const SchedulePage& group = built.class_pages[0];
  // Also shows that the unknown block was skipped: its session is on Tuesday at 08:55 and would
  // have added a second row.
  ASSERT_THAT(group.rows, SizeIs(1));
  EXPECT_THAT(group.rows[0].cells[0],
              ElementsAre(ScheduleCell{"Optativa", "Biología · Inglés · Matemáticas", "3 options",
                                       std::nullopt, CellKind::elective}));
  // The colour stays empty even with one option, so a class cell never borrows a subject's colour
  // for an elective.
  EXPECT_THAT(group.rows[0].cells[1],
              ElementsAre(ScheduleCell{"Optativa", "Matemáticas", "1 option", std::nullopt,
                                       CellKind::elective}));

  // The third page belongs to teacher 3, who takes part only as co-teacher of the biology option.
  ASSERT_THAT(built.teacher_pages, SizeIs(3));
  const SchedulePage& second_teacher = built.teacher_pages[1];
  // Teacher 2 has two of the options at the same time, and each one gets its own cell.
  EXPECT_THAT(second_teacher.rows[0].cells[0], SizeIs(2));
  EXPECT_EQ(second_teacher.rows[0].cells[0][0].secondary, "Biología");
  EXPECT_EQ(second_teacher.rows[0].cells[0][0].tertiary, "Laboratorio");
  EXPECT_EQ(second_teacher.rows[0].cells[0][0].kind, CellKind::elective);

  ASSERT_THAT(built.room_pages, SizeIs(2));
  // A room hosts one concrete option, so unlike the class cell this one names the subject, its
  // teachers and its colour.
  EXPECT_THAT(built.room_pages[1].rows[0].cells[0],
              ElementsAre(ScheduleCell{
                  "Optativa", "Biología", "Álex Ruiz + Bea Soto",
                  domain::color_to_hex(fixture.school.find_subject(subject_id(3))->color),
                  CellKind::elective}));
}

// The sessions are added in the reverse of the expected order, so the order of the cells must come
// from the builder. All of them occupy one teacher in one slot: overlapping duties are listed side
// by side, not rejected or merged.
TEST(BuildScheduleExport, TeacherCellsComeInLessonElectiveOnCallComplementaryOrder) {
  SmallSchool fixture;
  ASSERT_TRUE(
      change(fixture.school, domain::ComplementaryActivityAdded{activity_id(1), "Biblioteca"})
          .has_value());
  ASSERT_TRUE(change(fixture.school,
                     domain::ElectiveBlockAdded{block_id(1),
                                                "Optativa",
                                                {{subject_id(2), teacher_id(1), std::nullopt}},
                                                {class_group_id(2)},
                                                1})
                  .has_value());
  fixture.roster.complementary_sessions.push_back(
      {activity_id(1), monday_first(), {teacher_id(1)}});
  // Activity 9 does not exist. Unlike an elective session with an unknown block, which is left
  // out, this one stays visible as a "?" cell.
  fixture.roster.complementary_sessions.push_back(
      {activity_id(9), monday_first(), {teacher_id(1)}});
  fixture.roster.on_call_sessions.push_back({monday_first(), {teacher_id(1)}});
  fixture.roster.elective_sessions.push_back(
      {block_id(1),
       monday_first(),
       {class_group_id(2)},
       {{subject_id(2), teacher_id(1), std::nullopt, room_id(1)}}});
  fixture.roster.assignments.push_back(
      lesson(class_group_id(1), subject_id(1), teacher_id(1), room_id(1), monday_first()));
  const ScheduleExport built = fixture.build();

  ASSERT_THAT(built.teacher_pages, SizeIs(1));
  const auto& cells = built.teacher_pages[0].rows[0].cells[0];
  // Fatal, because the checks below index up to cell 4.
  ASSERT_THAT(cells, SizeIs(5));
  EXPECT_EQ(cells[0].kind, CellKind::lesson);
  EXPECT_EQ(cells[1].kind, CellKind::elective);
  EXPECT_EQ(cells[2],
            (ScheduleCell{"On call", std::nullopt, std::nullopt, std::nullopt, CellKind::on_call}));
  // The event gives only an id and a name; code and colour are set by the school and have to be
  // read from it.
  const auto* library = fixture.school.find_complementary_activity(activity_id(1));
  EXPECT_EQ(cells[3],
            (ScheduleCell{"Biblioteca", library->code, std::nullopt,
                          domain::color_to_hex(library->color), CellKind::complementary}));
  EXPECT_EQ(cells[4],
            (ScheduleCell{"?", std::nullopt, std::nullopt, std::nullopt, CellKind::complementary}));
}

// The session lists teachers 1, 9 and 3, and the cells come out sorted by displayed name. The
// unknown teacher 9 is not dropped but sorts as "?", which comes before the letters.
TEST(BuildScheduleExport, TheOnCallPageListsSortedNamesWithPlaceholders) {
  SmallSchool fixture;
  fixture.roster.on_call_sessions.push_back(
      {monday_first(), {teacher_id(1), teacher_id(9), teacher_id(3)}});
  const ScheduleExport built = fixture.build();
  ASSERT_TRUE(built.on_call_page.has_value());
  const SchedulePage& page = *built.on_call_page;
  EXPECT_EQ(page.entity_name, "On call");
  EXPECT_EQ(page.title, "On-call schedule");
  EXPECT_EQ(page.kind, PageKind::on_call);
  std::vector<std::string> names;
  for (const ScheduleCell& cell : page.rows[0].cells[0]) {
    EXPECT_EQ(cell.kind, CellKind::on_call);
    names.push_back(cell.primary);
  }
  EXPECT_THAT(names, ElementsAre("?", "Bea Soto", "Zoe Vidal"));
}

// The span is taken over all days of a page. Group 1 has lessons at 08:55 and 10:20, so its page
// starts at 08:55 and keeps the break in between. Group 2 has only the first slot and gets one row
// without a break. Teacher 1 gives all three lessons, from Monday 08:00 to Tuesday 10:20, and so
// gets all four rows.
TEST(BuildScheduleExport, PagesSpanTheirFirstToLastOccupiedRowWithBreaksBetween) {
  SmallSchool fixture;
  fixture.roster.assignments.push_back(lesson(class_group_id(1), subject_id(1), teacher_id(1),
                                              room_id(1),
                                              slot(DayOfWeek::Tuesday, at(8, 55), at(9, 50))));
  fixture.roster.assignments.push_back(lesson(class_group_id(1), subject_id(1), teacher_id(1),
                                              room_id(1),
                                              slot(DayOfWeek::Tuesday, at(10, 20), at(11, 15))));
  fixture.roster.assignments.push_back(
      lesson(class_group_id(2), subject_id(1), teacher_id(1), room_id(1), monday_first()));
  const ScheduleExport built = fixture.build();

  const SchedulePage& group = built.class_pages[0];
  EXPECT_THAT(row_times(group), ElementsAre("08:55-09:50", "09:50-10:20", "10:20-11:15"));
  EXPECT_FALSE(group.rows[0].break_label.has_value());
  EXPECT_EQ(group.rows[1].break_label, "Break");
  // Monday keeps its column although both lessons of the group are on Tuesday.
  EXPECT_EQ(group.days.size(), 2u);
  EXPECT_THAT(row_times(built.class_pages[1]), ElementsAre("08:00-08:55"));
  EXPECT_THAT(row_times(built.teacher_pages[0]),
              ElementsAre("08:00-08:55", "08:55-09:50", "09:50-10:20", "10:20-11:15"));
}

// A break that a roster entry uses (on-call duty in the break, here) is a teaching row on every
// page: no "Break" label, and the class pages show it as an empty row between their lessons.
TEST(BuildScheduleExport, ABreakHoldingOnCallDutyIsNoBreakRow) {
  SmallSchool fixture;
  for (auto [start, end] : {std::pair{at(8, 55), at(9, 50)}, {at(10, 20), at(11, 15)}}) {
    fixture.roster.assignments.push_back(lesson(class_group_id(1), subject_id(1), teacher_id(1),
                                                room_id(1), slot(DayOfWeek::Monday, start, end)));
  }
  // Rows are shared by the days, so duty on Tuesday also takes the label from Monday's break at
  // the same time.
  fixture.roster.on_call_sessions.push_back(
      {slot(DayOfWeek::Tuesday, at(9, 50), at(10, 20)), {teacher_id(2)}});
  const ScheduleExport built = fixture.build();

  const SchedulePage& group = built.class_pages[0];
  ASSERT_THAT(row_times(group), ElementsAre("08:55-09:50", "09:50-10:20", "10:20-11:15"));
  EXPECT_FALSE(group.rows[1].break_label.has_value());
  // The row stays because it lies between two lessons; the duty itself does not show on the class
  // page.
  for (const auto& cells : group.rows[1].cells) EXPECT_THAT(cells, IsEmpty());
  ASSERT_TRUE(built.on_call_page.has_value());
  // The on-call page is trimmed to its own entries, so the former break is its only row.
  ASSERT_THAT(row_times(*built.on_call_page), ElementsAre("09:50-10:20"));
  EXPECT_FALSE(built.on_call_page->rows[0].break_label.has_value());
}

// Uses its own school, because the fixture has the same times on both days. A row stands for a
// distinct pair of start and end: 08:00-09:00 occurs on Monday and Wednesday but gives one row,
// while 08:00-08:55 is a row of its own.
TEST(BuildScheduleExport, RowsComeFromEveryDistinctTimeOfScheduleAndRoster) {
  domain::School school(test_id(0x01, 1), "S");
  ASSERT_TRUE(change(school, domain::SubjectAdded{subject_id(1), "M"}).has_value());
  ASSERT_TRUE(change(school, domain::ClassGroupAdded{class_group_id(1), "1A", 20}).has_value());
  ASSERT_TRUE(change(school, domain::TimeSlotAdded{slot_id(1), DayOfWeek::Monday, at(8), at(9), 0,
                                                   domain::SlotKind::Class})
                  .has_value());
  ASSERT_TRUE(change(school, domain::TimeSlotAdded{slot_id(2), DayOfWeek::Tuesday, at(8), at(8, 55),
                                                   0, domain::SlotKind::Class})
                  .has_value());
  ASSERT_TRUE(change(school, domain::TimeSlotAdded{slot_id(3), DayOfWeek::Wednesday, at(8), at(9),
                                                   0, domain::SlotKind::Class})
                  .has_value());
  roster::RosterSolution solution;
  // Only in the roster: 12:00-13:00 on Saturday.
  for (const auto& placed :
       {slot(DayOfWeek::Tuesday, at(8), at(8, 55)), slot(DayOfWeek::Saturday, at(12), at(13))}) {
    solution.assignments.push_back(
        lesson(class_group_id(1), subject_id(1), teacher_id(1), room_id(1), placed));
  }
  const ScheduleExport built = build_schedule_export(school, solution, spanish_export_labels());
  ASSERT_THAT(built.class_pages, SizeIs(1));
  // Rows sort by start and then by end. The 08:00-09:00 row holds no lesson and is kept because it
  // lies between the first and the last occupied one.
  EXPECT_THAT(row_times(built.class_pages[0]),
              ElementsAre("08:00-08:55", "08:00-09:00", "12:00-13:00"));
  std::vector<std::string> labels;
  for (const DayColumn& day : built.class_pages[0].days) labels.push_back(day.label);
  // Columns follow the order of the week and include Saturday, known only from the roster.
  // Thursday and Friday occur in neither source and get no column.
  EXPECT_THAT(labels, ElementsAre("Lunes", "Martes", "Miércoles", "Sábado"));
}

// The table pairs a text key with a pointer to a member of `ExportLabels`, so `labels.*member`
// reads the label for that key. Positions 0, 14 and 17 are pinned: inserting or moving an entry
// ahead of them makes the test fail.
TEST(ExportLabels, KeysNameTheMembersInOrder) {
  const ExportLabels labels = valencian_export_labels();
  EXPECT_EQ(kExportLabelKeys[0].key, "monday");
  EXPECT_EQ(labels.*kExportLabelKeys[0].member, "Dilluns");
  EXPECT_EQ(kExportLabelKeys[17].key, "optionsMany");
  // The raw label still holds its `{count}` mark; the number shown in a cell is put in when the
  // pages are built.
  EXPECT_EQ(labels.*kExportLabelKeys[17].member, "{count} opcions");
  EXPECT_EQ(labels.*kExportLabelKeys[14].member, "Guàrdia");
}

}  // namespace
}  // namespace tessaryn::exporters
