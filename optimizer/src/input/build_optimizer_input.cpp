/*
 * Copies a school into plain input records, replacing slot ids with the slots themselves. The slot
 * table is filled first, because avoidances, blocks and pins later look up their slots in it, and
 * the list of all teachers must be complete before activities are copied. Entries whose slot isn't
 * in the table are skipped without a report, as are group links whose members no longer exist in
 * the school.
 */
#include "optimizer/src/input/build_optimizer_input.hpp"

#include <algorithm>
#include <unordered_map>

namespace tessaryn::optimizer {
namespace {

InputSlot input_slot_of(const domain::TimeSlot& slot) {
  return InputSlot{slot.start_time, slot.end_time, slot.on_call_teachers_required,
                   slot.kind,       slot.turn_id,  slot.day_of_week};
}

// A requirement member needs both its class group and a requirement for the subject within that
// group; the group alone isn't enough. A member that isn't a requirement is taken as an elective
// block and needs only the block to exist.
bool member_resolves(const domain::School& school, const domain::GroupMember& member) {
  if (const auto* requirement = member.as_requirement()) {
    const domain::ClassGroup* group = school.find_class_group(requirement->class_group_id);
    return group != nullptr && group->find_requirement(requirement->subject_id) != nullptr;
  }
  return school.find_elective_block(member.as_elective_block()->block_id) != nullptr;
}

}  // namespace

OptimizerInput build_optimizer_input(const domain::School& school) {
  OptimizerInput input;

  // Keyed by slot id, which the copied slot no longer carries. If an id came up twice, `emplace`
  // would keep the first slot.
  std::unordered_map<EntityId, InputSlot> slot_table;
  for (const domain::TimeSlot* slot : school.schedule().time_slots()) {
    slot_table.emplace(slot->id, input_slot_of(*slot));
  }
  // Filled from the table and not from the schedule, so the slots come out in hash order.
  for (const auto& [id, slot] : slot_table) input.time_slots.push_back(slot);

  std::vector<EntityId> all_teachers;
  for (const domain::Teacher* teacher : school.teachers()) {
    input.teachers.push_back(InputTeacher{teacher->full_name, teacher->id, teacher->on_call_by_turn,
                                          teacher->department_id});
    // Gathered along the way for activities that don't name their own participants.
    all_teachers.push_back(teacher->id);
  }
  for (const domain::Subject* subject : school.subjects()) {
    input.subjects.push_back(
        InputSubject{subject->name, subject->id, subject->department_id, subject->color});
  }
  for (const domain::ComplementaryActivity* activity : school.complementary_activities()) {
    // Null when the activity doesn't list specific teachers; it then gets the ids of all teachers.
    // A specific list is copied as it is, even if it is empty.
    const auto* specific = activity->participants.as_specific();
    input.complementary_activities.push_back(InputComplementaryActivity{
        activity->name, specific != nullptr ? specific->teacher_ids : all_teachers, activity->id,
        activity->weekly_hours, activity->scheduling, activity->counts_as_teaching_load});
  }
  for (const domain::ClassGroup* group : school.class_groups()) {
    input.class_groups.push_back(InputClassGroup{group->name, group->weekly_subject_requirements,
                                                 group->id, group->number_of_students,
                                                 group->preferred_room_id});
  }
  for (const domain::Room* room : school.rooms()) {
    input.rooms.push_back(InputRoom{room->name,
                                    {room->subject_ids.begin(), room->subject_ids.end()},
                                    room->id,
                                    room->capacity});
  }
  for (const domain::ElectiveBlock* block : school.elective_blocks()) {
    input.elective_blocks.push_back(InputElectiveBlock{
        block->name,
        block->subject_assignments,
        block->block_pattern,
        {block->participating_class_group_ids.begin(), block->participating_class_group_ids.end()},
        block->id,
        block->weekly_slots_required});
  }
  for (const domain::SimultaneousGroup* group : school.simultaneous_groups()) {
    // Members that don't resolve are left out one by one, and the group survives only if at least
    // two remain. Of three members with one missing, two are kept; with two missing, the single
    // one left has nothing to run alongside and the group is dropped.
    std::vector<domain::SimultaneousMember> kept;
    std::ranges::copy_if(group->members, std::back_inserter(kept),
                         [&](const auto& member) { return member_resolves(school, member); });
    if (kept.size() >= 2) {
      input.simultaneous_groups.push_back(
          InputSimultaneousGroup{group->name, std::move(kept), group->id});
    }
  }
  for (const domain::FollowsGroup* group : school.follows_groups()) {
    // Both ends must resolve, since an ordering with one side missing constrains nothing.
    if (member_resolves(school, group->before) && member_resolves(school, group->after)) {
      input.follows_groups.push_back(InputFollowsGroup{group->name, group->id, group->before,
                                                       group->after, group->allow_break});
    }
  }
  for (const domain::TeacherSlotAvoidance& avoidance : school.teacher_slot_avoidances()) {
    const auto slot = slot_table.find(avoidance.time_slot_id);
    // Only the slot is checked here. The teacher id is copied without a lookup, so readers can't
    // assume from this step that the teacher exists.
    if (slot == slot_table.end()) continue;
    input.teacher_slot_avoidances.push_back(
        InputSlotAvoidance{slot->second, avoidance.teacher_id, avoidance.level});
  }
  for (const domain::ClassGroupSlotBlock& block : school.class_group_slot_blocks()) {
    const auto slot = slot_table.find(block.time_slot_id);
    if (slot == slot_table.end()) continue;
    input.class_group_slot_blocks.push_back(InputSlotBlock{slot->second, block.class_group_id});
  }
  for (const domain::RosterPin& pin : school.roster_pins()) {
    const auto slot = slot_table.find(pin.time_slot_id());
    if (slot == slot_table.end()) continue;
    // The pin's kind carries over to the matching alternative of `InputPin`, with the slot's value
    // in place of its id.
    if (const auto* session = pin.as_session()) {
      input.roster_pins.push_back(
          {InputPin::Session{slot->second, session->class_group_id, session->subject_id}});
    } else {
      input.roster_pins.push_back({InputPin::ElectiveBlockSlot{
          slot->second, pin.as_elective_block_slot()->elective_block_id}});
    }
  }
  input.rostering_objectives = school.rostering_objectives();
  return input;
}

}  // namespace tessaryn::optimizer
