#pragma once

#include <array>
#include <vector>

#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer::testing {

// A small week: 5 days of 5 periods (the third of each day in the on-call turn), `groups`
// class groups of 20-27 students with four subjects each, a lab subject in one dedicated room,
// an elective block shared by the first two groups, on-call duty, a together activity, and a
// Blocked and a Strong avoidance.
inline OptimizerInput small_school(int groups, int lessons_per_subject = 3) {
  const EntityId turn = id(900);
  OptimizerInput input;
  for (int day = 0; day < 5; ++day) {
    for (int period = 0; period < 5; ++period) {
      const bool on_call = period == 2;
      input.time_slots.push_back(class_slot(static_cast<domain::DayOfWeek>(day), 8 + period,
                                            on_call ? 1 : 0,
                                            on_call ? std::optional(turn) : std::nullopt));
    }
    input.time_slots.push_back(break_slot(static_cast<domain::DayOfWeek>(day), 10, 50));
  }
  const int teacher_count = groups + 2;
  for (int t = 0; t < teacher_count; ++t) {
    InputTeacher member = teacher(static_cast<std::uint16_t>(100 + t));
    if (t < 3) member.on_call_by_turn = {{turn, 2}};
    input.teachers.push_back(member);
  }
  for (int s = 0; s < 5; ++s)
    input.subjects.push_back(subject(static_cast<std::uint16_t>(200 + s)));
  const EntityId lab = id(204);
  input.rooms.push_back(dedicated_room(300, 30, {lab}));
  for (int r = 0; r < groups; ++r) {
    input.rooms.push_back(general_room(static_cast<std::uint16_t>(301 + r), 24 + 2 * r));
  }
  for (int g = 0; g < groups; ++g) {
    std::vector<domain::WeeklySubjectRequirement> requirements;
    for (int s = 0; s < 3; ++s) {
      const auto teacher_number = static_cast<std::uint16_t>(100 + (g + s) % teacher_count);
      requirements.push_back(requirement(static_cast<std::uint16_t>(200 + s), lessons_per_subject,
                                         id(teacher_number)));
    }
    requirements.push_back(
        requirement(204, 2, id(static_cast<std::uint16_t>(100 + teacher_count - 1))));
    InputClassGroup group = class_group(static_cast<std::uint16_t>(400 + g), 20 + g, requirements);
    input.class_groups.push_back(group);
  }
  if (groups >= 2) {
    input.elective_blocks.push_back(
        InputElectiveBlock{"Languages",
                           {{id(203), id(100), std::nullopt}, {id(202), id(101), std::nullopt}},
                           domain::BlockPattern::spread(),
                           {id(400), id(401)},
                           id(500),
                           2});
  }
  input.complementary_activities.push_back(
      InputComplementaryActivity{"Staff meeting",
                                 {id(100), id(101)},
                                 id(600),
                                 1,
                                 domain::ComplementaryScheduling::Together,
                                 false});
  input.teacher_slot_avoidances.push_back(
      {input.time_slots[0], id(100), domain::TeacherSlotAvoidanceLevel::Blocked});
  input.teacher_slot_avoidances.push_back(
      {input.time_slots[1], id(101), domain::TeacherSlotAvoidanceLevel::Strong});
  input.class_group_slot_blocks.push_back({input.time_slots[4], id(400)});
  input.roster_pins.push_back({InputPin::Session{input.time_slots[6], id(400), id(200)}});
  input.rostering_objectives = plain_objectives();
  return input;
}

// The class slots of each day from its `kept[day]`-th on (0 for the first class slot).
inline std::vector<InputSlot> slots_beyond(const OptimizerInput& input,
                                           const std::array<int, 5>& kept) {
  std::vector<InputSlot> beyond;
  std::array<int, 7> seen{};
  for (const InputSlot& slot : input.time_slots) {
    if (slot.kind != domain::SlotKind::Class) continue;
    const auto day = static_cast<std::size_t>(slot.day_of_week);
    if (seen[day]++ >= kept[day]) beyond.push_back(slot);
  }
  return beyond;
}

inline void block_teacher(OptimizerInput& input, std::uint16_t teacher,
                          const std::array<int, 5>& kept) {
  for (const InputSlot& slot : slots_beyond(input, kept)) {
    input.teacher_slot_avoidances.push_back(
        {slot, id(teacher), domain::TeacherSlotAvoidanceLevel::Blocked});
  }
}

inline void block_class_group(OptimizerInput& input, std::uint16_t group,
                              const std::array<int, 5>& kept) {
  for (const InputSlot& slot : slots_beyond(input, kept)) {
    input.class_group_slot_blocks.push_back({slot, id(group)});
  }
}

// Teacher 104 with its 9 lessons in 15 slots that are not Blocked, but every second period
// Blocked and three of its lesson series in fixed blocks with a double each (class group 402's
// subject 202 in a double and a single, the lab of 400 and of 401 in a double): none of the
// doubles fits between the Blocked slots.
inline OptimizerInput doubles_between_blocked_slots() {
  OptimizerInput input = small_school(3);
  std::array<int, 7> period{};
  for (const InputSlot& slot : input.time_slots) {
    if (slot.kind != domain::SlotKind::Class) continue;
    if (period[static_cast<std::size_t>(slot.day_of_week)]++ % 2 == 1) {
      input.teacher_slot_avoidances.push_back(
          {slot, id(104), domain::TeacherSlotAvoidanceLevel::Blocked});
    }
  }
  for (InputClassGroup& group : input.class_groups) {
    for (auto& requirement : group.weekly_subject_requirements) {
      if (group.id == id(402) && requirement.subject_id == id(202)) {
        requirement.block_pattern = domain::BlockPattern::fixed_blocks({2, 1});
      } else if (group.id != id(402) && requirement.subject_id == id(204)) {
        requirement.block_pattern = domain::BlockPattern::fixed_blocks({2});
      }
    }
  }
  return input;
}

}  // namespace tessaryn::optimizer::testing
