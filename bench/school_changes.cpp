/*
 * Supplies the steps from which a school is generated, each turned into events that go through
 * change() and so through the school's own checks. Ids are computed from a kind and a number,
 * which lets repeated runs give equal schools and lets callers find an entity's id again. Every
 * kind has its own number here, and callers that add further entities of a kind must pick numbers
 * not yet used.
 */
#include "bench/school_changes.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace tessaryn::bench {

// A refusal prints what was being added and the reason, then exits with status 2. Callers
// therefore need no error handling and can rely on the change having been made.
void change(domain::School& school, domain::SchoolEventKind kind, const char* what) {
  const domain::DomainResult result = school.apply_checked(domain::SchoolEvent{std::move(kind)});
  if (result) return;
  std::fprintf(stderr, "generated school: %s refused: %s\n", what,
               result.error().message().c_str());
  std::exit(2);
}

// The number is stored with its highest byte first: kind 3 and number 259 give a first byte of 3
// and last bytes 0, 0, 1, 3. Only the low eight bits of kind are kept, so kinds must stay below
// 256 to remain distinct.
domain::EntityId numbered_id(std::uint32_t kind, std::uint32_t number) {
  domain::EntityId::Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(kind);
  for (int i = 0; i < 4; ++i) bytes[15 - i] = static_cast<std::uint8_t>(number >> (8 * i));
  return domain::EntityId(bytes);
}

domain::EntityId add_class_slot(domain::School& school, int day, int period,
                                std::uint32_t start_minutes) {
  // Day 2, period 3 becomes number 23. Periods must stay below 10, or they would run into the next
  // day's numbers.
  const domain::EntityId slot = numbered_id(3, static_cast<std::uint32_t>(day * 10 + period));
  // Minutes are split into hours and minutes: a start of 665 gives 11:05 and an end of 11:55. Both
  // times are dereferenced unchecked, so the slot must end before midnight.
  change(school,
         domain::TimeSlotAdded{
             .time_slot_id = slot,
             .day_of_week = static_cast<domain::DayOfWeek>(day),
             .start_time = *domain::TimeOfDay::from_hms(start_minutes / 60, start_minutes % 60),
             .end_time =
                 *domain::TimeOfDay::from_hms((start_minutes + 50) / 60, (start_minutes + 50) % 60),
             .on_call_teachers_required = 0,
             .kind = domain::SlotKind::Class},
         "class slot");
  return slot;
}

// A subject's position in the result equals its number, so callers can use it as an index.
std::vector<domain::EntityId> add_subjects(domain::School& school, int count) {
  std::vector<domain::EntityId> subjects;
  for (int s = 0; s < count; ++s) {
    subjects.push_back(numbered_id(4, static_cast<std::uint32_t>(s)));
    change(school,
           domain::SubjectAdded{.subject_id = subjects.back(),
                                .name = "Subject " + std::to_string(s + 1)},
           "subject");
  }
  return subjects;
}

// The id and the card count from 0 but the name from 1: number 0 has card T0 and is called Teacher
// 1.
domain::EntityId add_teacher(domain::School& school, int number) {
  const domain::EntityId teacher = numbered_id(5, static_cast<std::uint32_t>(number));
  change(school,
         domain::TeacherAdded{.teacher_id = teacher,
                              .id_card = "T" + std::to_string(number),
                              .full_name = "Teacher " + std::to_string(number + 1)},
         "teacher");
  return teacher;
}

// The empty subject list is what sets a general room apart from a lab, which names its subject.
// Numbers 0 to count - 1 are used up.
void add_general_rooms(domain::School& school, int count) {
  for (int r = 0; r < count; ++r) {
    change(school,
           domain::RoomAdded{.room_id = numbered_id(6, static_cast<std::uint32_t>(r)),
                             .name = "Room " + std::to_string(r + 1),
                             .capacity = 30,
                             .subject_ids = {}},
           "room");
  }
}

// The remainder is 0 to 8, hence 20 to 28 students. Each call takes exactly one draw, which later
// draws from the same generator depend on.
domain::EntityId add_class_group(domain::School& school, int number, std::mt19937& random) {
  const domain::EntityId group = numbered_id(7, static_cast<std::uint32_t>(number));
  change(
      school,
      domain::ClassGroupAdded{.class_group_id = group,
                              .name = "Class " + std::to_string(number + 1),
                              .number_of_students = 20 + static_cast<std::int32_t>(random() % 9)},
      "class group");
  return group;
}

void assign_requirement(domain::School& school, const domain::EntityId& group,
                        const domain::EntityId& subject, int lessons,
                        const domain::EntityId& teacher) {
  // The requirement comes first, because the teacher is then assigned to that same pair of class
  // group and subject.
  change(school,
         domain::WeeklySubjectRequirementAssigned{
             .class_group_id = group, .subject_id = subject, .weekly_slots = lessons},
         "requirement");
  change(school,
         domain::TeacherAssignedToClassGroup{
             .class_group_id = group, .subject_id = subject, .teacher_id = teacher},
         "teacher assignment");
}

}  // namespace tessaryn::bench
