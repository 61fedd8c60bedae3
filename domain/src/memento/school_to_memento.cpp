/*
 * Turns a school's keyed collections into the flat vectors of a memento, and copies a school under
 * a new id and name. The maps are walked in key order, so the vectors follow that order and not
 * the order in which entries were added. Entities whose memento record has another shape are
 * rebuilt field by field, with colors as hex text and id collections as vectors; the rest are
 * copied as they are. Neither method changes the school it is called on.
 */
#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

SchoolMemento School::to_memento() const {
  SchoolMemento memento;
  memento.id = id_;
  memento.name = name_;
  memento.rostering_objectives = rostering_objectives_;
  // The id written out is the map key, so the key is what identifies the subject in the memento.
  for (const auto& [id, subject] : subjects_) {
    memento.subjects.push_back({.id = id,
                                .name = subject.name,
                                .color = color_to_hex(subject.color),
                                .code = subject.code,
                                .department_id = subject.department_id});
  }
  for (const auto& [id, teacher] : teachers_) {
    memento.teachers.push_back({.id = id,
                                .id_card = teacher.id_card,
                                .full_name = teacher.full_name,
                                .department_id = teacher.department_id,
                                .weekly_on_call = teacher.weekly_on_call(),
                                .on_call_by_turn = teacher.on_call_by_turn});
  }
  // Records stored as their entity are copied whole, in id order.
  for (const auto& [id, class_group] : class_groups_) memento.class_groups.push_back(class_group);
  for (const auto& [id, slot] : schedule_.slots_by_id) memento.schedule.time_slots.push_back(slot);
  for (const auto& [id, room] : rooms_) {
    memento.rooms.push_back({.id = id,
                             .name = room.name,
                             .capacity = room.capacity,
                             .subject_ids = {room.subject_ids.begin(), room.subject_ids.end()}});
  }
  for (const auto& [id, block] : electives_) {
    memento.electives.push_back(
        {.id = id,
         .name = block.name,
         .subject_assignments = block.subject_assignments,
         .participating_class_group_ids = {block.participating_class_group_ids.begin(),
                                           block.participating_class_group_ids.end()},
         .weekly_slots_required = block.weekly_slots_required,
         .block_pattern = block.block_pattern});
  }
  for (const auto& [id, group] : simultaneous_groups_) memento.simultaneous_groups.push_back(group);
  for (const auto& [id, group] : follows_groups_) memento.follows_groups.push_back(group);
  // The key is a teacher and slot pair, split here into two fields. Entries of one teacher come
  // out together, for example (t1, s2), (t1, s5), (t2, s1).
  for (const auto& [key, level] : teacher_slot_avoidances_) {
    memento.teacher_slot_avoidances.push_back(
        {.teacher_id = key.first, .time_slot_id = key.second, .level = level});
  }
  for (const auto& [id, department] : departments_) memento.departments.push_back(department);
  memento.class_group_slot_blocks.assign(class_group_slot_blocks_.begin(),
                                         class_group_slot_blocks_.end());
  memento.roster_pins.assign(roster_pins_.begin(), roster_pins_.end());
  for (const auto& [id, activity] : complementary_activities_) {
    // Null when the activity is for all teachers, so it must be tested before the list is read.
    const ComplementaryParticipants::Specific* specific = activity.participants.as_specific();
    // The variant is flattened into a flag and a list. All teachers gives true with an empty list,
    // while a specific choice of nobody gives false with an empty list, so the flag is what tells
    // the two apart.
    memento.complementary_activities.push_back(
        {.id = id,
         .name = activity.name,
         .code = activity.code,
         .color = color_to_hex(activity.color),
         .weekly_hours = activity.weekly_hours,
         .all_teachers = activity.participants.is_all(),
         .teacher_ids = specific != nullptr ? specific->teacher_ids : std::vector<EntityId>{},
         .together = activity.scheduling == ComplementaryScheduling::Together,
         .counts_as_teaching_load = activity.counts_as_teaching_load});
  }
  // In id order, not position order.
  for (const auto& [id, turn] : turns_) memento.turns.push_back(turn);
  return memento;
}

School School::copy_as(const EntityId& id, std::string name) const {
  // Copying the whole object first carries over every copyable member, including ones added to the
  // class later. Only the school's own id and name then change; the ids of its subjects, teachers
  // and slots stay the same, so references between them still resolve within the copy.
  School copy = *this;
  copy.id_ = id;
  copy.name_ = std::move(name);
  return copy;
}

}  // namespace tessaryn::domain
