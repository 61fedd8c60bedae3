#include "bench/full_week_school.hpp"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/school_changes.hpp"
#include "domain/src/events/school_event.hpp"

namespace tessaryn::bench {
namespace {

using domain::EntityId;

constexpr int kDays = 5;
constexpr int kPeriods = 7;
// Each class group's own requirements; the elective block fills the rest of its week.
constexpr int kSubjects = 9;
constexpr int kLessons[kSubjects] = {5, 5, 4, 4, 4, 3, 3, 2, 2};
constexpr int kElectiveLessons = kDays * kPeriods - 32;
// The subjects taught in fixed blocks, and their blocks.
constexpr int kBlockedSubjects = 3;
const std::vector<std::uint8_t> kBlocks[kBlockedSubjects] = {{2, 1, 1, 1}, {2, 1, 1, 1}, {2, 2}};
// The subject taught in two doubles.
constexpr int kDoublesSubject = 2;
constexpr int kElectiveSubjects = 2;
constexpr int kBlockedSlotsPerTeacher = 2;
constexpr int kLessonsPerTeacher = 30;

std::vector<EntityId> add_slots(domain::School& school) {
  std::vector<EntityId> slots;
  for (int day = 0; day < kDays; ++day) {
    for (int period = 0; period < kPeriods; ++period) {
      slots.push_back(add_class_slot(school, day, period, 8 * 60 + period * 55));
    }
  }
  return slots;
}

}  // namespace

domain::School full_week_school(int class_groups, std::uint32_t seed,
                                bool doubles_against_blocked_slots) {
  std::mt19937 random(seed);
  domain::School school(numbered_id(1, static_cast<std::uint32_t>(class_groups)),
                        "Full-week school " + std::to_string(class_groups));
  const std::vector<EntityId> slots = add_slots(school);
  const std::vector<EntityId> subjects = add_subjects(school, kSubjects + kElectiveSubjects);
  // Teachers nearly as busy as the class groups: 35 lessons a class group over a teacher a
  // kLessonsPerTeacher lessons, every second teacher with Blocked slots.
  const int teacher_count =
      (kDays * kPeriods * class_groups + kLessonsPerTeacher - 1) / kLessonsPerTeacher;
  std::vector<EntityId> teachers;
  std::vector<int> free_slots;
  const auto block = [&](const EntityId& teacher, const EntityId& slot) {
    change(school,
           domain::TeacherSlotAvoidanceSet{.teacher_id = teacher,
                                           .time_slot_id = slot,
                                           .level = domain::TeacherSlotAvoidanceLevel::Blocked},
           "Blocked slot");
  };
  for (int t = 0; t < teacher_count; ++t) {
    teachers.push_back(add_teacher(school, t));
    free_slots.push_back(kDays * kPeriods);
    if (t % 2 != 0) continue;
    std::vector<EntityId> blocked = slots;
    std::shuffle(blocked.begin(), blocked.end(), random);
    for (int b = 0; b < kBlockedSlotsPerTeacher; ++b) block(teachers.back(), blocked[b]);
    free_slots.back() -= kBlockedSlotsPerTeacher;
  }
  // One more teacher per ten class groups, with every second period Blocked, teaching the
  // doubles of kDoublesSubject to two class groups.
  std::vector<EntityId> against_doubles;
  if (doubles_against_blocked_slots) {
    for (int t = 0; t < std::max(class_groups / 10, 1); ++t) {
      against_doubles.push_back(add_teacher(school, teacher_count + t));
      for (std::size_t s = 0; s < slots.size(); ++s) {
        if (s % kPeriods % 2 == 1) block(against_doubles.back(), slots[s]);
      }
    }
  }
  // Each lesson series goes to the teacher with the most slots left (the first of them), not
  // to one who teaches in the same elective block.
  const auto teacher_for = [&](int lessons, const std::vector<EntityId>& taken) -> EntityId {
    std::size_t best = free_slots.size();
    for (std::size_t t = 0; t < free_slots.size(); ++t) {
      if (std::find(taken.begin(), taken.end(), teachers[t]) != taken.end()) continue;
      if (best == free_slots.size() || free_slots[t] > free_slots[best]) best = t;
    }
    free_slots[best] -= lessons;
    return teachers[best];
  };
  add_general_rooms(school, class_groups + (class_groups + 9) / 10);
  std::vector<EntityId> groups;
  for (int g = 0; g < class_groups; ++g) {
    groups.push_back(add_class_group(school, g, random));
    for (int s = 0; s < kSubjects; ++s) {
      const auto against = static_cast<std::size_t>(g / 2);
      const EntityId teacher = s == kDoublesSubject && against < against_doubles.size()
                                   ? against_doubles[against]
                                   : teacher_for(kLessons[s], {});
      assign_requirement(school, groups.back(), subjects[s], kLessons[s], teacher);
      if (s < kBlockedSubjects) {
        change(school,
               domain::SubjectRequirementBlockPatternSet{
                   .class_group_id = groups.back(),
                   .subject_id = subjects[s],
                   .block_pattern = domain::BlockPattern::fixed_blocks(kBlocks[s])},
               "block pattern");
      }
    }
  }
  // Each two neighbouring class groups share an elective block (the last one alone when their
  // number is odd), its subjects taught by teachers of other class groups.
  for (int g = 0; g < class_groups; g += 2) {
    std::vector<EntityId> members = {groups[g]};
    if (g + 1 < class_groups) members.push_back(groups[g + 1]);
    std::vector<domain::ElectiveSubjectAssignment> assignments;
    std::vector<EntityId> block_teachers;
    for (int e = 0; e < kElectiveSubjects; ++e) {
      block_teachers.push_back(teacher_for(kElectiveLessons, block_teachers));
      assignments.push_back({.subject_id = subjects[kSubjects + e],
                             .teacher_id = block_teachers.back(),
                             .co_teacher_id = std::nullopt});
    }
    change(school,
           domain::ElectiveBlockAdded{.block_id = numbered_id(8, static_cast<std::uint32_t>(g)),
                                      .name = "Elective " + std::to_string(g / 2 + 1),
                                      .subject_assignments = std::move(assignments),
                                      .participating_class_group_ids = std::move(members),
                                      .weekly_slots_required = kElectiveLessons},
           "elective block");
  }
  return school;
}

}  // namespace tessaryn::bench
