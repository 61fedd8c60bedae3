/*
 * Recounts a finished roster from the input and the sessions alone, without the solver's model.
 * Lessons, electives, on-call duty and complementary sessions add to shared counters keyed by
 * teacher, class group or room and slot. The clash check comes last because it needs the totals of
 * all four. Room fit, blocked slots and lesson counts are tested on the way, and an empty result
 * means that no check failed.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::optimizer::testing {

// The hard rules of a roster, checked on its sessions: no teacher, class group or room in two
// places at once, rooms big enough and fit for the subject, no more lessons than required,
// blocked class-group slots unused. Returns the broken rules.
inline std::vector<std::string> roster_rule_breaks(const OptimizerInput& input,
                                                   const roster::RosterSolution& roster) {
  std::vector<std::string> broken;
  using Key = std::tuple<std::string, int, std::int64_t>;
  // Day and start time alone identify a slot, so sessions that start together clash whatever their
  // other slot fields say.
  const auto key = [](const EntityId& id, const roster::RosteringSlot& slot) {
    return Key{id.to_string(), static_cast<int>(slot.day_of_week),
               slot.start.nanoseconds_since_midnight()};
  };
  std::map<Key, int> teachers;
  std::map<Key, int> groups;
  std::map<Key, int> rooms;
  std::map<std::pair<std::string, std::string>, int> lessons;
  const auto room_of = [&](const EntityId& id) {
    return std::ranges::find(input.rooms, id, &InputRoom::id);
  };
  // A room id missing from the input is unfit. A room without subjects takes any subject, one with
  // subjects takes those alone: a room for {204} refuses subject 200 even with seats to spare.
  const auto room_fits = [&](const EntityId& room_id, const EntityId& subject, std::int32_t seats) {
    const auto room = room_of(room_id);
    if (room == input.rooms.end()) return false;
    if (!room->subject_ids.empty() && !room->subject_ids.contains(subject)) return false;
    return room->capacity >= seats;
  };
  for (const roster::RosteredAssignment& a : roster.assignments) {
    ++teachers[key(a.teacher_id, a.slot)];
    // A co-teacher equal to the teacher is not counted again, or a single lesson would look like a
    // clash.
    if (a.co_teacher_id && *a.co_teacher_id != a.teacher_id)
      ++teachers[key(*a.co_teacher_id, a.slot)];
    ++groups[key(a.class_group_id, a.slot)];
    ++rooms[key(a.room_id, a.slot)];
    ++lessons[{a.class_group_id.to_string(), a.subject_id.to_string()}];
    const auto group =
        std::ranges::find(input.class_groups, a.class_group_id, &InputClassGroup::id);
    if (group == input.class_groups.end() ||
        !room_fits(a.room_id, a.subject_id, group->number_of_students)) {
      broken.push_back("lesson in an unfit room");
    }
    for (const InputSlotBlock& block : input.class_group_slot_blocks) {
      if (block.class_group_id == a.class_group_id &&
          block.slot.day_of_week == a.slot.day_of_week && block.slot.start_time == a.slot.start) {
        broken.push_back("lesson in a blocked slot");
      }
    }
  }
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      // A subject without lessons reads as 0, and a negative requirement is held to 0, so one
      // lesson is then already too many.
      if (lessons[{group.id.to_string(), requirement.subject_id.to_string()}] >
          std::max(requirement.weekly_slots_required, 0)) {
        broken.push_back("more lessons than required");
      }
      if (!requirement.block_pattern.is_spread()) continue;
      std::map<int, int> per_day;
      for (const roster::RosteredAssignment& a : roster.assignments) {
        // The && counts matching lessons alone, and testing for exactly 2 reports a day once, even
        // with three lessons on it.
        if (a.class_group_id == group.id && a.subject_id == requirement.subject_id &&
            ++per_day[static_cast<int>(a.slot.day_of_week)] == 2) {
          broken.push_back("a spread subject twice on one day");
        }
      }
    }
  }
  for (const roster::RosteredElectiveSession& session : roster.elective_sessions) {
    // A group is busy once per elective session, however many subjects run in it, while each
    // subject takes its own teacher and room.
    for (const EntityId& group : session.participating_class_group_ids)
      ++groups[key(group, session.slot)];
    for (const auto& subject : session.subject_sessions) {
      ++teachers[key(subject.teacher_id, session.slot)];
      ++rooms[key(subject.room_id, session.slot)];
      // With 0 seats asked, this tests that the room exists and takes the subject, not its size.
      if (!room_fits(subject.room_id, subject.subject_id, 0))
        broken.push_back("elective in an unfit room");
    }
  }
  for (const roster::RosteredOnCallSession& session : roster.on_call_sessions) {
    for (const EntityId& teacher : session.teacher_ids) ++teachers[key(teacher, session.slot)];
  }
  for (const roster::RosteredComplementarySession& session : roster.complementary_sessions) {
    for (const EntityId& teacher : session.teacher_ids) ++teachers[key(teacher, session.slot)];
  }
  for (const auto& [name, map] : {std::pair{"teacher", &teachers},
                                  std::pair{"class group", &groups}, std::pair{"room", &rooms}}) {
    for (const auto& [k, count] : *map) {
      if (count > 1) broken.push_back(std::string(name) + " twice in a slot: " + std::get<0>(k));
    }
  }
  return broken;
}

}  // namespace tessaryn::optimizer::testing
