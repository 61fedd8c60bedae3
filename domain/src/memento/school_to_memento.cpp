#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

SchoolMemento School::to_memento() const {
  SchoolMemento memento;
  memento.id = id_;
  memento.name = name_;
  memento.rostering_objectives = rostering_objectives_;
  for (const auto& [id, subject] : subjects_) {
    memento.subjects.push_back(
        {id, subject.name, color_to_hex(subject.color), subject.code, subject.department_id});
  }
  for (const auto& [id, teacher] : teachers_) {
    memento.teachers.push_back({id, teacher.id_card, teacher.full_name, teacher.department_id,
                                teacher.weekly_on_call(), teacher.on_call_by_turn});
  }
  for (const auto& [id, class_group] : class_groups_) {
    ClassGroupMemento& stored = memento.class_groups.emplace_back(ClassGroupMemento{
        id, class_group.name, class_group.number_of_students, class_group.preferred_room_id, {}});
    for (const WeeklySubjectRequirement& requirement : class_group.weekly_subject_requirements) {
      stored.weekly_subject_requirements.push_back(
          {requirement.subject_id, requirement.weekly_slots_required, requirement.block_pattern,
           requirement.teacher_id, requirement.co_teacher_id});
    }
  }
  for (const auto& [id, slot] : schedule_.slots_by_id) {
    memento.schedule.time_slots.push_back({id, slot.day_of_week, slot.start_time, slot.end_time,
                                           slot.on_call_teachers_required, slot.kind,
                                           slot.turn_id});
  }
  for (const auto& [id, room] : rooms_) {
    memento.rooms.push_back(
        {id, room.name, room.capacity, {room.subject_ids.begin(), room.subject_ids.end()}});
  }
  for (const auto& [id, block] : electives_) {
    memento.electives.push_back(
        {id,
         block.name,
         block.subject_assignments,
         {block.participating_class_group_ids.begin(), block.participating_class_group_ids.end()},
         block.weekly_slots_required,
         block.block_pattern});
  }
  for (const auto& [id, group] : simultaneous_groups_) {
    memento.simultaneous_groups.push_back({id, group.name, group.members});
  }
  for (const auto& [id, group] : follows_groups_) {
    memento.follows_groups.push_back(
        {id, group.name, group.before, group.after, group.allow_break});
  }
  for (const auto& [key, level] : teacher_slot_avoidances_) {
    memento.teacher_slot_avoidances.push_back({key.first, key.second, level});
  }
  for (const auto& [id, department] : departments_) {
    memento.departments.push_back({id, department.name});
  }
  for (const ClassGroupSlotBlock& block : class_group_slot_blocks_) {
    memento.class_group_slot_blocks.push_back({block.class_group_id, block.time_slot_id});
  }
  memento.roster_pins.assign(roster_pins_.begin(), roster_pins_.end());
  for (const auto& [id, activity] : complementary_activities_) {
    const ComplementaryParticipants::Specific* specific = activity.participants.as_specific();
    memento.complementary_activities.push_back(
        {id, activity.name, activity.code, color_to_hex(activity.color), activity.weekly_hours,
         activity.participants.is_all(),
         specific != nullptr ? specific->teacher_ids : std::vector<EntityId>{},
         activity.scheduling == ComplementaryScheduling::Together,
         activity.counts_as_teaching_load});
  }
  // In id order, not position order.
  for (const auto& [id, turn] : turns_) memento.turns.push_back({id, turn.name, turn.position});
  return memento;
}

School School::copy_as(const EntityId& id, std::string name) const {
  School copy = *this;
  copy.id_ = id;
  copy.name_ = std::move(name);
  return copy;
}

}  // namespace tessaryn::domain
