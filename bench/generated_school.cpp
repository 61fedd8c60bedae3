#include "bench/generated_school.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace tessaryn::bench {
namespace {

using domain::DayOfWeek;
using domain::EntityId;

void require(const domain::DomainResult& result, const char* what) {
  if (result) return;
  std::fprintf(stderr, "generated school: %s refused: %s\n", what,
               result.error().message().c_str());
  std::exit(2);
}

EntityId numbered_id(std::uint32_t kind, std::uint32_t number) {
  EntityId::Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(kind);
  for (int i = 0; i < 4; ++i) bytes[15 - i] = static_cast<std::uint8_t>(number >> (8 * i));
  return EntityId(bytes);
}

constexpr int kDays = 5;
constexpr int kPeriods = 7;
constexpr int kSubjects = 8;
constexpr int kLessons[kSubjects] = {4, 4, 3, 3, 3, 3, 2, 2};
constexpr int kScience = 2;  // the subject taught in the labs

}  // namespace

domain::School generated_school(int class_groups, std::uint32_t seed, SchoolFamilies families) {
  std::mt19937 random(seed);
  domain::School school(numbered_id(1, static_cast<std::uint32_t>(class_groups)),
                        "Generated school " + std::to_string(class_groups));
  const EntityId turn = numbered_id(2, 0);
  require(school.add_turn(turn, "Morning"), "turn");
  std::vector<EntityId> slots;
  for (int day = 0; day < kDays; ++day) {
    for (int period = 0; period < kPeriods; ++period) {
      const std::uint32_t start_minutes = 8 * 60 + period * 55 + (period >= 3 ? 20 : 0);
      const EntityId slot = numbered_id(3, static_cast<std::uint32_t>(day * 10 + period));
      require(
          school.add_time_slot_to_schedule(
              slot, static_cast<DayOfWeek>(day),
              *domain::TimeOfDay::from_hms(start_minutes / 60, start_minutes % 60),
              *domain::TimeOfDay::from_hms((start_minutes + 50) / 60, (start_minutes + 50) % 60), 0,
              domain::SlotKind::Class),
          "class slot");
      slots.push_back(slot);
      if (period == 2) {
        require(school.set_time_slot_turn(slot, turn), "slot turn");
        require(school.set_time_slot_on_call_teachers_required(slot, 1), "on-call count");
      }
    }
    require(school.add_time_slot_to_schedule(
                numbered_id(3, static_cast<std::uint32_t>(day * 10 + 9)),
                static_cast<DayOfWeek>(day), *domain::TimeOfDay::from_hms(10, 45),
                *domain::TimeOfDay::from_hms(11, 5), 0, domain::SlotKind::Break),
            "break slot");
  }
  std::vector<EntityId> subjects;
  for (int s = 0; s < kSubjects; ++s) {
    subjects.push_back(numbered_id(4, static_cast<std::uint32_t>(s)));
    require(school.add_subject(subjects.back(), "Subject " + std::to_string(s + 1)), "subject");
  }
  const int teacher_count = 2 * class_groups;
  std::vector<EntityId> teachers;
  for (int t = 0; t < teacher_count; ++t) {
    teachers.push_back(numbered_id(5, static_cast<std::uint32_t>(t)));
    require(school.add_teacher(teachers.back(), "T" + std::to_string(t),
                               "Teacher " + std::to_string(t + 1)),
            "teacher");
    if (t % 4 == 0)
      require(school.set_teacher_turn_on_call(teachers.back(), turn, 2), "on-call duty");
  }
  for (int r = 0; r < class_groups; ++r) {
    require(school.add_room(numbered_id(6, static_cast<std::uint32_t>(r)),
                            "Room " + std::to_string(r + 1), 30, {}),
            "room");
  }
  // Science has three lessons a week per class group and only labs take it: one lab per five
  // class groups (at least two) leaves room for every lesson.
  const int labs = std::max(2, class_groups / 5);
  for (int lab = 0; lab < labs; ++lab) {
    require(school.add_room(numbered_id(6, static_cast<std::uint32_t>(1000 + lab)),
                            "Lab " + std::to_string(lab + 1), 30, {subjects[kScience]}),
            "lab");
  }
  std::vector<EntityId> groups;
  for (int g = 0; g < class_groups; ++g) {
    groups.push_back(numbered_id(7, static_cast<std::uint32_t>(g)));
    require(school.add_class_group(groups.back(), "Class " + std::to_string(g + 1),
                                   20 + static_cast<std::int32_t>(random() % 9)),
            "class group");
    for (int s = 0; s < kSubjects; ++s) {
      require(school.assign_weekly_subject_requirement(groups.back(), subjects[s], kLessons[s]),
              "requirement");
      const EntityId& teacher =
          teachers[static_cast<std::size_t>((g * kSubjects + s) % teacher_count)];
      require(school.assign_teacher_to_class_group(groups.back(), subjects[s], teacher),
              "teacher assignment");
      if (families.block_patterns && s == 0) {
        require(
            school.set_subject_requirement_block_pattern(
                groups.back(), subjects[s], domain::BlockPattern::fixed_blocks({2, 1, 1}, {1, 0})),
            "block pattern");
      }
    }
  }
  for (int t = 0; t < teacher_count; t += 5) {
    require(school.set_teacher_slot_avoidance(teachers[t], slots[random() % slots.size()],
                                              domain::TeacherSlotAvoidanceLevel::Blocked),
            "Blocked slot");
    require(school.set_teacher_slot_avoidance(teachers[t], slots[random() % slots.size()],
                                              domain::TeacherSlotAvoidanceLevel::Soft),
            "Soft slot");
  }
  if (families.groups) {
    for (int g = 0; g + 1 < class_groups; g += 10) {
      require(school.add_simultaneous_group(
                  numbered_id(8, static_cast<std::uint32_t>(g)), "Together " + std::to_string(g),
                  {domain::GroupMember::requirement(groups[g], subjects[7]),
                   domain::GroupMember::requirement(groups[g + 1], subjects[7])}),
              "simultaneous group");
      require(school.add_follows_group(
                  numbered_id(9, static_cast<std::uint32_t>(g)), "Then " + std::to_string(g),
                  domain::GroupMember::requirement(groups[g], subjects[6]),
                  // Periods are five minutes apart, so the hand-over must allow a gap.
                  domain::GroupMember::requirement(groups[g], subjects[5]), true),
              "follows group");
    }
  }
  domain::RosteringObjectives objectives = school.rostering_objectives();
  objectives.compact_teacher_days.enabled = families.compact_days;
  objectives.compact_group_days.enabled = families.compact_days;
  objectives.balance_teacher_load.enabled = families.compact_days;
  school.set_rostering_objectives(objectives);
  return school;
}

}  // namespace tessaryn::bench
