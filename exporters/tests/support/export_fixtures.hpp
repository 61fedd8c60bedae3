/*
 * Builds a school with a week's timetable and a matching roster in memory, as input for tests. The
 * id helpers, at(), slot() and lesson() are the small pieces; demo_sized_fixture() puts them
 * together. The school is filled by applying events one at a time through change(), while the
 * roster is written directly into its lists. Nothing here ties the two together except the shared
 * id helpers and the shared times of school_day(), so both halves must go on using them. The data
 * comes from fixed lists and index arithmetic, so the choices are the same on every call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "domain/tests/school/school_builders.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::exporters::testing {

using domain::DayOfWeek;
using domain::EntityId;

using domain::test_id;

// Each id helper passes its own first number to test_id, so the same n can be used for a subject,
// a teacher and a room. Numbering starts at 1 in the fixture, hence the i + 1 in its loops.
inline EntityId subject_id(std::uint16_t n) { return test_id(0x10, n); }
inline EntityId teacher_id(std::uint16_t n) { return test_id(0x20, n); }
inline EntityId class_group_id(std::uint16_t n) { return test_id(0x30, n); }
inline EntityId slot_id(std::uint16_t n) { return test_id(0x40, n); }
inline EntityId block_id(std::uint16_t n) { return test_id(0x50, n); }
inline EntityId room_id(std::uint16_t n) { return test_id(0x60, n); }
inline EntityId activity_id(std::uint16_t n) { return test_id(0x70, n); }

// Makes one change as a recorded event would.
inline domain::DomainResult change(domain::School& school, domain::SchoolEventKind kind) {
  return school.apply_checked(domain::SchoolEvent{std::move(kind)});
}

// The hour and minute must form a valid time, because the result of from_hms is dereferenced
// without a check.
inline domain::TimeOfDay at(std::uint32_t hour, std::uint32_t minute = 0) {
  return *domain::TimeOfDay::from_hms(hour, minute);
}

// A roster placement is given by day, start and end and holds no slot_id, so its times have to
// equal those of a slot in the school.
inline roster::RosteringSlot slot(DayOfWeek day, domain::TimeOfDay start, domain::TimeOfDay end) {
  roster::RosteringSlot placed;
  placed.day_of_week = day;
  placed.start = start;
  placed.end = end;
  return placed;
}

// The optional co-teacher comes last among the parameters so that it can be left out, but it sits
// fourth in the assignment, directly after the teacher.
inline roster::RosteredAssignment lesson(EntityId group, EntityId subject, EntityId teacher,
                                         EntityId room, roster::RosteringSlot at_slot,
                                         std::optional<EntityId> co_teacher = std::nullopt) {
  return {group, subject, teacher, co_teacher, room, at_slot};
}

// The times of one school day: three lessons, a break, three lessons.
struct DayPeriod {
  domain::TimeOfDay start;
  domain::TimeOfDay end;
  domain::SlotKind kind;
};
// Each period starts where the one before ends, with lessons of 55 minutes and a break of 30. The
// break is at index 3 and the last lesson at index 6, positions that the roster arithmetic counts
// with.
inline std::vector<DayPeriod> school_day() {
  return {{at(8, 0), at(8, 55), domain::SlotKind::Class},
          {at(8, 55), at(9, 50), domain::SlotKind::Class},
          {at(9, 50), at(10, 45), domain::SlotKind::Class},
          {at(10, 45), at(11, 15), domain::SlotKind::Break},
          {at(11, 15), at(12, 10), domain::SlotKind::Class},
          {at(12, 10), at(13, 5), domain::SlotKind::Class},
          {at(13, 5), at(14, 0), domain::SlotKind::Class}};
}

// A school of the demo's size, Monday to Friday, and a full roster for it: 12 class groups,
// 40 teachers, 18 rooms, an elective block, on-call duties and a complementary activity.
struct ExportFixture {
  domain::School school{test_id(0x01, 1), "IES Tessaryn: Centro de Ejemplo"};
  roster::RosterSolution roster;
};

inline ExportFixture demo_sized_fixture() {
  ExportFixture fixture;
  domain::School& school = fixture.school;
  // The first nine subjects are taught in the ordinary lessons; the last three, ids 10 to 12,
  // appear only in the elective block.
  const std::vector<std::string> subjects = {"Matemáticas",
                                             "Lengua Castellana y Literatura",
                                             "Inglés",
                                             "Física y Química",
                                             "Educación Física",
                                             "Tecnología",
                                             "Música",
                                             "Biología y Geología",
                                             "Geografía e Historia",
                                             "Francés",
                                             "Dibujo Técnico",
                                             "Latín"};
  for (std::uint16_t i = 0; i < subjects.size(); ++i) {
    (void)change(school, domain::SubjectAdded{subject_id(i + 1), subjects[i]});
  }
  const std::vector<std::string> given = {"Ana", "Carlos", "Lucía",  "Jordi", "Marta",
                                          "Pau", "Elena",  "Sergio", "Núria", "Iñaki"};
  const std::vector<std::string> family = {"García López", "Martínez Puig", "Fernández Soler",
                                           "Rodríguez Vila"};
  // The remainder picks the given name and the quotient the family name, so 10 by 4 names give 40
  // different pairs. For i = 13 this is "T1013", Jordi Martínez Puig. More teachers would need
  // more family names.
  for (std::uint16_t i = 0; i < 40; ++i) {
    (void)change(school,
                 domain::TeacherAdded{teacher_id(i + 1), "T" + std::to_string(1000 + i),
                                      given[i % given.size()] + " " + family[i / given.size()]});
  }
  for (std::uint16_t i = 0; i < 12; ++i) {
    // Four groups make a year: i = 5 gives "2º ESO B".
    const std::string name = std::to_string(i / 4 + 1) + "º ESO " + std::string(1, 'A' + i % 4);
    (void)change(school, domain::ClassGroupAdded{class_group_id(i + 1), name, 25});
  }
  // Rooms 1 to 12 are the groups' own rooms and 13 to 15 hold the elective options; the roster
  // leaves 16 to 18 empty.
  for (std::uint16_t i = 0; i < 18; ++i) {
    (void)change(school,
                 domain::RoomAdded{room_id(i + 1), "Aula " + std::to_string(101 + i), 30, {}});
  }
  (void)change(school, domain::ComplementaryActivityAdded{activity_id(1), "Biblioteca"});

  // Slot numbers run on through the week, breaks included: Monday has 1 to 7, Tuesday 8 to 14, and
  // Friday ends at 35.
  std::uint16_t next_slot = 1;
  const auto periods = school_day();
  for (DayOfWeek day : {DayOfWeek::Monday, DayOfWeek::Tuesday, DayOfWeek::Wednesday,
                        DayOfWeek::Thursday, DayOfWeek::Friday}) {
    for (const DayPeriod& period : periods) {
      (void)change(school, domain::TimeSlotAdded{slot_id(next_slot++), day, period.start,
                                                 period.end, 0, period.kind});
    }
  }

  // Elective block on Friday's last period for the four first-year groups.
  (void)change(school,
               domain::ElectiveBlockAdded{
                   block_id(1),
                   "Optativa 1º ESO",
                   {{subject_id(10), teacher_id(37), std::nullopt},
                    {subject_id(11), teacher_id(38), std::nullopt},
                    {subject_id(12), teacher_id(39), teacher_id(40)}},
                   {class_group_id(1), class_group_id(2), class_group_id(3), class_group_id(4)},
                   1});

  roster::RosterSolution& solution = fixture.roster;
  // Counts the days from 0 for the rotation below; it must advance once per day, after all periods
  // of that day.
  int day_index = 0;
  for (DayOfWeek day : {DayOfWeek::Monday, DayOfWeek::Tuesday, DayOfWeek::Wednesday,
                        DayOfWeek::Thursday, DayOfWeek::Friday}) {
    for (std::size_t p = 0; p < periods.size(); ++p) {
      const DayPeriod& period = periods[p];
      // The break is skipped but keeps its index, so p still runs to 6 and the test for the last
      // period holds.
      if (period.kind == domain::SlotKind::Break) continue;
      const auto placed = slot(day, period.start, period.end);
      const bool elective_period = day == DayOfWeek::Friday && p + 1 == periods.size();
      for (std::uint16_t g = 0; g < 12; ++g) {
        // The first four groups are in the elective session at this time, so an ordinary lesson
        // would book them twice.
        if (elective_period && g < 4) continue;
        // Shifts the subject by group, period and day. For g = 5, p = 2 on Tuesday: (5 + 2 + 3) %
        // 9 = 1, which is subject id 2.
        const std::uint16_t subject = (g + p + static_cast<std::size_t>(day_index) * 3) % 9;
        // Every subject has four teachers, chosen by g % 4. Two groups would share a teacher in
        // one period only if their indexes differed by a multiple of 36, which 12 groups cannot.
        // Teachers 37 to 40 are never picked here, which leaves them free for the elective block.
        const std::uint16_t teacher = (subject * 4 + g % 4) % 36;
        solution.assignments.push_back(lesson(class_group_id(g + 1), subject_id(subject + 1),
                                              teacher_id(teacher + 1), room_id(g + 1), placed));
      }
      if (elective_period) {
        solution.elective_sessions.push_back(
            {block_id(1),
             placed,
             {class_group_id(1), class_group_id(2), class_group_id(3), class_group_id(4)},
             {{subject_id(10), teacher_id(37), std::nullopt, room_id(13)},
              {subject_id(11), teacher_id(38), std::nullopt, room_id(14)},
              {subject_id(12), teacher_id(39), teacher_id(40), room_id(15)}}});
      }
      // The two teachers on call are 20 apart in a circle of 40, so they are always different
      // people. Friday's last period gives 1 + 34 = 35 and 1 + 54 % 40 = 15.
      solution.on_call_sessions.push_back(
          {placed,
           {teacher_id(static_cast<std::uint16_t>(1 + (p * 5 + day_index) % 40)),
            teacher_id(static_cast<std::uint16_t>(1 + (p * 5 + day_index + 20) % 40))}});
    }
    ++day_index;
  }
  // This is Wednesday's last period. Teacher 37 has no ordinary lesson and is not on call then, so
  // the activity overlaps nothing else of theirs.
  solution.complementary_sessions.push_back(
      {activity_id(1), slot(DayOfWeek::Wednesday, at(13, 5), at(14, 0)), {teacher_id(37)}});
  return fixture;
}

}  // namespace tessaryn::exporters::testing
