/*
 * The read side of School, along with its constructor and the setter for the objectives. Entity
 * lists and lookups hand out pointers to entities, which a caller must not keep across a change,
 * while avoidances, slot blocks and pins come back as copies that outlive one. Lookups report an
 * unknown id as null or false rather than as an error. The capacity check builds on the class slot
 * count, which is taken afresh from the schedule on each call, so there is no cached total to keep
 * in step.
 */
#include "domain/src/school/school.hpp"

#include <algorithm>
#include <utility>

#include "domain/src/school/block_pattern_pins.hpp"
#include "domain/src/school/collection_views.hpp"

namespace tessaryn::domain {

School::School(EntityId id, std::string name) : id_(id), name_(std::move(name)) {}

std::vector<const Department*> School::departments() const {
  return values_in_key_order(departments_);
}
std::vector<const Subject*> School::subjects() const { return values_in_key_order(subjects_); }
std::vector<const Teacher*> School::teachers() const { return values_in_key_order(teachers_); }
std::vector<const ClassGroup*> School::class_groups() const {
  return values_in_key_order(class_groups_);
}
std::vector<const Room*> School::rooms() const { return values_in_key_order(rooms_); }
std::vector<const ElectiveBlock*> School::elective_blocks() const {
  return values_in_key_order(electives_);
}
std::vector<const SimultaneousGroup*> School::simultaneous_groups() const {
  return values_in_key_order(simultaneous_groups_);
}
std::vector<const FollowsGroup*> School::follows_groups() const {
  return values_in_key_order(follows_groups_);
}
std::vector<const ComplementaryActivity*> School::complementary_activities() const {
  return values_in_key_order(complementary_activities_);
}

std::vector<const Turn*> School::turns() const {
  std::vector<const Turn*> turns = values_in_key_order(turns_);
  // The turns arrive in id order, and the sort must be stable to keep that order among equal
  // positions.
  std::ranges::stable_sort(turns, {}, &Turn::position);
  return turns;
}

std::vector<TeacherSlotAvoidance> School::teacher_slot_avoidances() const {
  std::vector<TeacherSlotAvoidance> avoidances;
  avoidances.reserve(teacher_slot_avoidances_.size());
  for (const auto& [key, level] : teacher_slot_avoidances_) {
    avoidances.push_back({key.first, key.second, level});
  }
  return avoidances;
}

std::vector<ClassGroupSlotBlock> School::class_group_slot_blocks() const {
  return {class_group_slot_blocks_.begin(), class_group_slot_blocks_.end()};
}

std::vector<RosterPin> School::roster_pins() const {
  return {roster_pins_.begin(), roster_pins_.end()};
}

const Department* School::find_department(const EntityId& id) const {
  return find_in(departments_, id);
}
const Subject* School::find_subject(const EntityId& id) const { return find_in(subjects_, id); }
const Teacher* School::find_teacher(const EntityId& id) const { return find_in(teachers_, id); }
const ClassGroup* School::find_class_group(const EntityId& id) const {
  return find_in(class_groups_, id);
}
const Room* School::find_room(const EntityId& id) const { return find_in(rooms_, id); }
// Time slots belong to the bell schedule, not to a map of the school, so the lookup goes there.
const TimeSlot* School::find_time_slot(const EntityId& id) const { return schedule_.find(id); }
const ElectiveBlock* School::find_elective_block(const EntityId& id) const {
  return find_in(electives_, id);
}
const SimultaneousGroup* School::find_simultaneous_group(const EntityId& id) const {
  return find_in(simultaneous_groups_, id);
}
const FollowsGroup* School::find_follows_group(const EntityId& id) const {
  return find_in(follows_groups_, id);
}
const ComplementaryActivity* School::find_complementary_activity(const EntityId& id) const {
  return find_in(complementary_activities_, id);
}
const Turn* School::find_turn(const EntityId& id) const { return find_in(turns_, id); }

const WeeklySubjectRequirement* School::find_requirement(const EntityId& class_group_id,
                                                         const EntityId& subject_id) const {
  const ClassGroup* class_group = find_class_group(class_group_id);
  // Null covers both an unknown class group and a known one without this subject; a caller that
  // must tell them apart has to call find_class_group first.
  return class_group == nullptr ? nullptr : class_group->find_requirement(subject_id);
}

bool School::is_slot_blocked(const EntityId& class_group_id, const EntityId& time_slot_id) const {
  return class_group_slot_blocks_.contains(ClassGroupSlotBlock{class_group_id, time_slot_id});
}

std::uint32_t School::class_days() const { return count_class_days(schedule_); }

std::uint64_t School::class_slot_count() const {
  return static_cast<std::uint64_t>(std::ranges::count_if(
      schedule_.slots_by_id,
      [](const auto& entry) { return entry.second.kind == SlotKind::Class; }));
}

bool School::weekly_slots_exceed_schedule_capacity(std::int32_t weekly_slots) const {
  const std::uint64_t class_slots = class_slot_count();
  // With no class slots the answer is false, so an empty schedule rules out no weekly count.
  // cmp_greater compares by value: against 30 class slots, 31 exceeds and 30 does not, and -1 does
  // not either, whereas a plain > would convert -1 to a huge unsigned number.
  return class_slots > 0 && std::cmp_greater(weekly_slots, class_slots);
}

void School::set_rostering_objectives(const RosteringObjectives& objectives) {
  // Out-of-range values are adjusted, not refused: a daily minimum of 0 is stored as 1, so what is
  // read back can differ from what was passed in.
  rostering_objectives_ = normalize_objectives(objectives);
}

}  // namespace tessaryn::domain
