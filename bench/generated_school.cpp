/*
 * Builds a school by applying one event after another through change(), which ends the process at
 * the first refusal. The order follows the references: the turn, slots, subjects, teachers and
 * rooms come before the class groups and requirements that name them, and the optional rule
 * families come last. One random generator serves the whole build, first for class group sizes and
 * then for avoided slots, so adding or moving a draw changes what a seed produces. Entity ids come
 * from fixed numbers and not from the generator.
 */
#include "bench/generated_school.hpp"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/school_changes.hpp"
#include "domain/src/events/school_event.hpp"

namespace tessaryn::bench {
namespace {

using domain::DayOfWeek;
using domain::EntityId;

constexpr int kDays = 5;
constexpr int kPeriods = 7;
constexpr int kSubjects = 8;
// Weekly lessons by subject index. They add up to 24, which leaves 11 of a class group's 35 slots
// free.
constexpr int kLessons[kSubjects] = {4, 4, 3, 3, 3, 3, 2, 2};
constexpr int kScience = 2;  // the subject taught in the labs

}  // namespace

domain::School generated_school(int class_groups, std::uint32_t seed, SchoolFamilies families) {
  std::mt19937 random(seed);
  domain::School school(numbered_id(1, static_cast<std::uint32_t>(class_groups)),
                        "Generated school " + std::to_string(class_groups));
  const EntityId turn = numbered_id(2, 0);
  change(school, domain::TurnAdded{.turn_id = turn, .name = "Morning"}, "turn");
  std::vector<EntityId> slots;
  for (int day = 0; day < kDays; ++day) {
    for (int period = 0; period < kPeriods; ++period) {
      // Periods start 55 minutes apart: 50 of lesson and 5 between. From the fourth period on, 20
      // more minutes make room for the break: period 2 runs from 9:50 to 10:40 and period 3 starts
      // at 11:05.
      const std::uint32_t start_minutes = 8 * 60 + period * 55 + (period >= 3 ? 20 : 0);
      const EntityId slot = add_class_slot(school, day, period, start_minutes);
      slots.push_back(slot);
      // Only the third period belongs to the turn and needs an on-call teacher, which makes five
      // such slots a week.
      if (period == 2) {
        change(school, domain::TimeSlotTurnSet{.time_slot_id = slot, .turn_id = turn}, "slot turn");
        change(school,
               domain::TimeSlotOnCallTeachersRequiredSet{.time_slot_id = slot,
                                                         .on_call_teachers_required = 1},
               "on-call count");
      }
    }
    // The 9 keeps the break's number clear of the day's periods, 0 to 6, and of the next day's,
    // which start at 10. Its times fill the gap left between periods 2 and 3, so they must change
    // together with start_minutes.
    change(school,
           domain::TimeSlotAdded{
               .time_slot_id = numbered_id(3, static_cast<std::uint32_t>(day * 10 + 9)),
               .day_of_week = static_cast<DayOfWeek>(day),
               .start_time = *domain::TimeOfDay::from_hms(10, 45),
               .end_time = *domain::TimeOfDay::from_hms(11, 5),
               .on_call_teachers_required = 0,
               .kind = domain::SlotKind::Break},
           "break slot");
  }
  const std::vector<EntityId> subjects = add_subjects(school, kSubjects);
  const int teacher_count = 2 * class_groups;
  std::vector<EntityId> teachers;
  for (int t = 0; t < teacher_count; ++t) {
    teachers.push_back(add_teacher(school, t));
    // Every fourth teacher gets an on-call count of 2. With ten teachers these are 0, 4 and 8, six
    // duties in all for the five slots.
    if (t % 4 == 0) {
      change(
          school,
          domain::TeacherTurnOnCallSet{.teacher_id = teachers.back(), .turn_id = turn, .count = 2},
          "on-call duty");
    }
  }
  add_general_rooms(school, class_groups);
  // Science has three lessons a week per class group and only labs take it: one lab per five
  // class groups (at least two) leaves room for every lesson.
  const int labs = std::max(2, class_groups / 5);
  // The division rounds down: 14 class groups get 2 labs, whose 70 weekly slots still hold their
  // 42 science lessons.
  for (int lab = 0; lab < labs; ++lab) {
    // Labs share the id kind of the general rooms, so their numbers start at 1000 to stay clear of
    // those, which run from 0 to class_groups - 1.
    change(school,
           domain::RoomAdded{.room_id = numbered_id(6, static_cast<std::uint32_t>(1000 + lab)),
                             .name = "Lab " + std::to_string(lab + 1),
                             .capacity = 30,
                             .subject_ids = {subjects[kScience]}},
           "lab");
  }
  std::vector<EntityId> groups;
  for (int g = 0; g < class_groups; ++g) {
    groups.push_back(add_class_group(school, g, random));
    for (int s = 0; s < kSubjects; ++s) {
      // Teachers are dealt out in a circle over all requirements, so each gets exactly four. With
      // 10 class groups and 20 teachers, class group 2 takes teachers 16 to 19 for its first four
      // subjects and 0 to 3 for the rest.
      assign_requirement(school, groups.back(), subjects[s], kLessons[s],
                         teachers[static_cast<std::size_t>((g * kSubjects + s) % teacher_count)]);
      // The blocks 2, 1 and 1 add up to the four lessons of subject 0, so they must stay in step
      // with kLessons[0].
      if (families.block_patterns && s == 0) {
        change(school,
               domain::SubjectRequirementBlockPatternSet{
                   .class_group_id = groups.back(),
                   .subject_id = subjects[s],
                   .block_pattern = domain::BlockPattern::fixed_blocks({2, 1, 1}, {1, 0})},
               "block pattern");
      }
    }
  }
  // Every fifth teacher gets one Blocked and one Soft slot, each from its own draw. The draws
  // continue the sequence that the class group sizes began.
  for (int t = 0; t < teacher_count; t += 5) {
    change(school,
           domain::TeacherSlotAvoidanceSet{.teacher_id = teachers[t],
                                           .time_slot_id = slots[random() % slots.size()],
                                           .level = domain::TeacherSlotAvoidanceLevel::Blocked},
           "Blocked slot");
    change(school,
           domain::TeacherSlotAvoidanceSet{.teacher_id = teachers[t],
                                           .time_slot_id = slots[random() % slots.size()],
                                           .level = domain::TeacherSlotAvoidanceLevel::Soft},
           "Soft slot");
  }
  if (families.groups) {
    // Every tenth class group is paired with the next one. The bound on g + 1 skips a last class
    // group without a neighbour: of 11, only 0 and 1 are paired, and a single class group gets
    // neither kind of group.
    for (int g = 0; g + 1 < class_groups; g += 10) {
      change(school,
             domain::SimultaneousGroupAdded{
                 .group_id = numbered_id(8, static_cast<std::uint32_t>(g)),
                 .name = "Together " + std::to_string(g),
                 .members = {domain::GroupMember::requirement(groups[g], subjects[7]),
                             domain::GroupMember::requirement(groups[g + 1], subjects[7])}},
             "simultaneous group");
      change(school,
             domain::FollowsGroupAdded{
                 .group_id = numbered_id(9, static_cast<std::uint32_t>(g)),
                 .name = "Then " + std::to_string(g),
                 .before = domain::GroupMember::requirement(groups[g], subjects[6]),
                 .after = domain::GroupMember::requirement(groups[g], subjects[5]),
                 // Periods are five minutes apart, so the hand-over must allow a gap.
                 .allow_break = true},
             "follows group");
    }
  }
  // Starting from the school's own objectives keeps their other settings as they are; only these
  // three switches are set.
  domain::RosteringObjectives objectives = school.rostering_objectives();
  objectives.compact_teacher_days.enabled = families.compact_days;
  objectives.compact_group_days.enabled = families.compact_days;
  objectives.balance_teacher_load.enabled = families.compact_days;
  change(school, domain::RosteringObjectivesSet{.objectives = objectives}, "objectives");
  return school;
}

}  // namespace tessaryn::bench
