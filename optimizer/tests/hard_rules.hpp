/*
 * Tallies what every true literal of a solution does in each slot and returns one text per broken
 * rule found. Lessons, elective sessions, on-call duties and activities add to the same teacher
 * tally, and lessons and elective sessions share the class-group tally, so clashes between
 * different kinds of work show up too. The two loops at the end read these tallies, so whatever
 * occupies a teacher or group must be counted before them. Limits on lessons, sessions and duties
 * are compared as soon as their own counts are complete.
 */
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cp_sat/src/model/literal.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer::testing {

// The hard rules a solution's literal values must meet, checked on the placements themselves
// (not on the model's constraints): each teacher and class group in one place per slot, no
// more lessons than required, elective subjects exactly where their block sits, on-call limits
// per turn, blocked class-group slots unused. Returns the broken rules.
inline std::vector<std::string> broken_hard_rules(const OptimizerInput& input,
                                                  const TimetableVars& vars,
                                                  std::span<const std::int64_t> values) {
  std::vector<std::string> broken;
  const auto on = [&](Literal literal) { return cp_sat::literal_is_true(literal, values); };
  std::map<std::pair<std::string, std::string>, int> teacher_use;
  std::map<std::pair<std::string, std::string>, int> group_use;
  // The key is the day number and start time without padding, so day 0 at 8:00 gives "0@8:0". The
  // end time is not part of it: slots that overlap but start at different times count as different
  // places in time.
  const auto slot_text = [](const InputSlot& slot) {
    return std::to_string(static_cast<int>(slot.day_of_week)) + "@" +
           std::to_string(slot.start_time.hour()) + ":" + std::to_string(slot.start_time.minute());
  };
  std::map<std::pair<std::string, std::string>, int> lessons;
  for (const LessonPlacement& p : vars.lesson_placements) {
    if (!on(p.literal)) continue;
    ++teacher_use[{p.teacher_id.to_string(), slot_text(p.slot)}];
    // A co-teacher equal to the teacher is skipped, or one lesson would count that person twice
    // and be reported as a clash.
    if (p.co_teacher_id && *p.co_teacher_id != p.teacher_id) {
      ++teacher_use[{p.co_teacher_id->to_string(), slot_text(p.slot)}];
    }
    ++group_use[{p.class_group_id.to_string(), slot_text(p.slot)}];
    ++lessons[{p.class_group_id.to_string(), p.subject_id.to_string()}];
    for (const InputSlotBlock& block : input.class_group_slot_blocks) {
      if (block.class_group_id == p.class_group_id && block.slot == p.slot) {
        broken.push_back("lesson in a blocked slot");
      }
    }
  }
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      // Only an excess is broken: 3 lessons against 2 required is reported, 1 against 2 is not.
      // Looking up a pair without lessons adds it with 0, and a negative requirement counts as 0.
      if (lessons[{group.id.to_string(), requirement.subject_id.to_string()}] >
          std::max(requirement.weekly_slots_required, 0)) {
        broken.push_back("too many lessons of a requirement");
      }
    }
  }
  // The index pairs each block's variables with the input block at the same position, so both
  // lists must keep the same order.
  for (std::size_t b = 0; b < vars.elective_block_vars.size(); ++b) {
    const ElectiveBlockVars& block = vars.elective_block_vars[b];
    int sessions = 0;
    for (const BlockSlotLiteral& entry : block.slot_literals) {
      const bool sits = on(entry.literal);
      sessions += sits ? 1 : 0;
      if (sits) {
        for (const EntityId& participant : block.participant_ids) {
          // A sitting block occupies all its participants, so an ordinary lesson of one of them in
          // that slot raises the count to 2.
          ++group_use[{participant.to_string(), slot_text(entry.slot)}];
        }
      }
      // Each subject must be taught exactly once where the block sits and not at all elsewhere. A
      // subject placed in two rooms at once gives 2 against 1 and is reported, as is a missing one
      // with 0 against 1.
      for (const auto& assignment : input.elective_blocks[b].subject_assignments) {
        int taught = 0;
        for (const ElectivePlacement& p : block.placements) {
          if (p.subject_id == assignment.subject_id && p.slot == entry.slot && on(p.literal))
            ++taught;
        }
        if (taught != (sits ? 1 : 0)) broken.push_back("elective subject apart from its block");
      }
    }
    for (const ElectivePlacement& p : block.placements) {
      if (!on(p.literal)) continue;
      // Teachers are counted from the placements rather than from the block's own literal, because
      // each subject has its own teacher.
      ++teacher_use[{p.teacher_id.to_string(), slot_text(p.slot)}];
    }
    if (sessions > std::max(input.elective_blocks[b].weekly_slots, 0)) {
      broken.push_back("too many elective sessions");
    }
  }
  std::map<std::pair<std::string, std::string>, int> duties;
  for (const OnCallVar& duty : vars.on_call_vars) {
    if (!on(duty.literal)) continue;
    ++teacher_use[{duty.teacher_id.to_string(), slot_text(duty.slot)}];
    // The turn is read without a check, so the slot of every on-call variable must have one.
    ++duties[{duty.teacher_id.to_string(), duty.slot.turn_id->to_string()}];
  }
  for (const InputTeacher& teacher : input.teachers) {
    for (const auto& [turn, count] : teacher.on_call_by_turn) {
      if (duties[{teacher.id.to_string(), turn.to_string()}] > std::max(count, 0)) {
        broken.push_back("on-call limit exceeded");
      }
    }
  }
  for (const ActivityVars& activity : vars.activity_vars) {
    for_each_activity_teacher_literal(
        activity, [&](const EntityId& teacher, const SlotLiteral& entry) {
          // Activities have no rule of their own here; they only fill the teacher tally, which is
          // why this loop must come before the clash check.
          if (on(entry.literal)) ++teacher_use[{teacher.to_string(), slot_text(entry.slot)}];
        });
  }
  for (const auto& [key, count] : teacher_use) {
    if (count > 1) broken.push_back("teacher " + key.first + " twice at " + key.second);
  }
  for (const auto& [key, count] : group_use) {
    if (count > 1) broken.push_back("class group " + key.first + " twice at " + key.second);
  }
  return broken;
}

}  // namespace tessaryn::optimizer::testing
