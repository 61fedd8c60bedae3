/*
 * Edits class groups, their weekly subject requirements and the teachers on those requirements,
 * reporting refusals as domain errors rather than exceptions. A requirement has to exist before a
 * teacher can be put on it, and a teacher before a co-teacher. Changes that can invalidate
 * simultaneous groups, follows groups or roster pins end by pruning those collections, after the
 * new state is in place. Elective blocks are touched here too, because they hold class group ids
 * and teachers of their own.
 */
#include <algorithm>
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/drop_teacher.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {
namespace {

using enum DomainError::Kind;

constexpr std::int32_t kMinStudents = 1;
constexpr std::int32_t kMaxStudents = 100;

// Both bounds are inclusive: 1 and 100 students are accepted, 0 and 101 are refused.
bool valid_size(std::int32_t number_of_students) {
  return number_of_students >= kMinStudents && number_of_students <= kMaxStudents;
}

}  // namespace

DomainResult School::add_class_group(const EntityId& id, std::string name,
                                     std::int32_t number_of_students) {
  if (!valid_size(number_of_students)) return domain_error(InvalidNumberOfStudents);
  if (name_taken(class_groups_, name)) return domain_error(DuplicatedClassGroupName);
  class_groups_[id] = ClassGroup{id, std::move(name), number_of_students, std::nullopt, {}};
  return {};
}

// The name is checked before the id is looked up, so an unknown id combined with a taken name
// reports the duplicate name, not the missing class group.
DomainResult School::rename_class_group(const EntityId& id, std::string name) {
  if (name_taken(class_groups_, name, id)) return domain_error(DuplicatedClassGroupName);
  ClassGroup* class_group = find_in(class_groups_, id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  class_group->name = std::move(name);
  return {};
}

DomainResult School::set_class_group_size(const EntityId& id, std::int32_t number_of_students) {
  if (!valid_size(number_of_students)) return domain_error(InvalidNumberOfStudents);
  ClassGroup* class_group = find_in(class_groups_, id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  class_group->number_of_students = number_of_students;
  return {};
}

DomainResult School::set_class_group_preferred_room(const EntityId& id,
                                                    const std::optional<EntityId>& room_id) {
  ClassGroup* class_group = find_in(class_groups_, id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  // An empty room id skips the checks and clears the preference. A given room must exist, must not
  // be tied to particular subjects and must seat the whole class: 30 places suit 30 students but
  // not 31.
  if (room_id) {
    const Room* room = find_room(*room_id);
    if (room == nullptr) return domain_error(RoomNotFound);
    if (!room->subject_ids.empty()) return domain_error(PreferredRoomSubjectSpecific);
    if (room->capacity < class_group->number_of_students) {
      return domain_error(PreferredRoomTooSmall);
    }
  }
  class_group->preferred_room_id = room_id;
  return {};
}

DomainResult School::remove_class_group(const EntityId& id) {
  if (class_groups_.erase(id) == 0) return domain_error(ClassGroupNotFound);
  // The id is taken out of the elective blocks before the empty ones are dropped. A block with
  // participants {A, B} survives the removal of A with {B}, while a block with just {A}
  // disappears, which keeps the rule that a block has at least one participant.
  for (auto& [block_id, block] : electives_) block.participating_class_group_ids.erase(id);
  std::erase_if(electives_, [](const auto& entry) {
    return entry.second.participating_class_group_ids.empty();
  });
  std::erase_if(class_group_slot_blocks_,
                [&](const ClassGroupSlotBlock& block) { return block.class_group_id == id; });
  // These run last because they have to see the class group, its requirements and any emptied
  // blocks already gone.
  prune_simultaneous_groups();
  clean_up_follows_groups();
  prune_roster_pins();
  return {};
}

// Decides whether the weekly slots of an existing requirement may change while a simultaneous
// group contains it. With 4 slots stored, asking for 4 passes even inside a group, asking for 5
// fails with an error naming the group, and 5 passes when no group contains the requirement.
DomainResult School::check_requirement_lock(const EntityId& class_group_id,
                                            const WeeklySubjectRequirement& requirement,
                                            std::int32_t weekly_slots) const {
  if (requirement.weekly_slots_required == weekly_slots) return {};
  if (const SimultaneousGroup* group = simultaneous_group_containing(
          GroupMember::requirement(class_group_id, requirement.subject_id))) {
    return std::unexpected(DomainError::requirement_locked_by_simultaneous_group(group->name));
  }
  return {};
}

// Creates the requirement or updates the one already there, so a subject appears once per class
// group through this path. An update keeps the teacher and co-teacher but replaces the block
// pattern with the default, even if the slot count stays the same; a custom pattern has to be set
// again afterwards.
DomainResult School::assign_weekly_subject_requirement(const EntityId& class_group_id,
                                                       const EntityId& subject_id,
                                                       std::int32_t weekly_slots) {
  if (!subjects_.contains(subject_id)) return domain_error(SubjectNotFound);
  if (weekly_slots_exceed_schedule_capacity(weekly_slots)) {
    return domain_error(WeeklySlotsExceedScheduleCapacity);
  }
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  WeeklySubjectRequirement* requirement = class_group->find_requirement(subject_id);
  // The lock concerns just an existing requirement; a new one has no earlier slot count to
  // protect.
  if (requirement != nullptr) {
    if (auto locked = check_requirement_lock(class_group_id, *requirement, weekly_slots); !locked) {
      return locked;
    }
  }
  BlockPattern pattern = default_block_pattern(weekly_slots);
  if (requirement != nullptr) {
    requirement->weekly_slots_required = weekly_slots;
    requirement->block_pattern = std::move(pattern);
  } else {
    // A new requirement starts with neither teacher nor co-teacher. Appending may reallocate the
    // vector, so pointers obtained earlier from find_requirement must not be used after this.
    class_group->weekly_subject_requirements.push_back(
        {subject_id, weekly_slots, std::move(pattern), std::nullopt, std::nullopt});
  }
  prune_roster_pins();
  return {};
}

DomainResult School::remove_weekly_subject_requirement(const EntityId& class_group_id,
                                                       const EntityId& subject_id) {
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  // A subject the class group does not require matches nothing here, and the call still succeeds.
  std::erase_if(class_group->weekly_subject_requirements,
                [&](const WeeklySubjectRequirement& r) { return r.subject_id == subject_id; });
  prune_simultaneous_groups();
  clean_up_follows_groups();
  prune_roster_pins();
  return {};
}

// Replaces the primary teacher and leaves a co-teacher in place, which is why the new teacher must
// not already be the co-teacher.
DomainResult School::assign_teacher_to_class_group(const EntityId& class_group_id,
                                                   const EntityId& subject_id,
                                                   const EntityId& teacher_id) {
  if (!teachers_.contains(teacher_id)) return domain_error(TeacherNotFound);
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  WeeklySubjectRequirement* requirement = class_group->find_requirement(subject_id);
  if (requirement == nullptr) return domain_error(SubjectNotRequiredInClassGroup);
  // An empty optional never equals an id, so a requirement without a co-teacher passes.
  if (requirement->co_teacher_id == teacher_id) return domain_error(CoTeacherSameAsPrimary);
  requirement->teacher_id = teacher_id;
  return {};
}

DomainResult School::assign_co_teacher_to_class_group(const EntityId& class_group_id,
                                                      const EntityId& subject_id,
                                                      const EntityId& co_teacher_id) {
  if (!teachers_.contains(co_teacher_id)) return domain_error(TeacherNotFound);
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  WeeklySubjectRequirement* requirement = class_group->find_requirement(subject_id);
  if (requirement == nullptr) return domain_error(SubjectNotRequiredInClassGroup);
  // This test must precede the next line, which dereferences the primary teacher.
  if (!requirement->teacher_id) return domain_error(CoTeacherRequiresPrimaryTeacher);
  if (*requirement->teacher_id == co_teacher_id) return domain_error(CoTeacherSameAsPrimary);
  requirement->co_teacher_id = co_teacher_id;
  return {};
}

DomainResult School::remove_teacher_from_class_group(const EntityId& class_group_id,
                                                     const EntityId& teacher_id) {
  if (!teachers_.contains(teacher_id)) return domain_error(TeacherNotFound);
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  // The teacher may appear on several requirements of the class group, so the whole list is walked
  // instead of stopping at a first match.
  for (WeeklySubjectRequirement& requirement : class_group->weekly_subject_requirements) {
    drop_teacher(requirement, teacher_id);
  }
  return {};
}

DomainResult School::remove_co_teacher_from_class_group(const EntityId& class_group_id,
                                                        const EntityId& subject_id) {
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  WeeklySubjectRequirement* requirement = class_group->find_requirement(subject_id);
  if (requirement == nullptr) return domain_error(SubjectNotRequiredInClassGroup);
  // Resetting an empty optional does nothing, so removing an absent co-teacher succeeds.
  requirement->co_teacher_id.reset();
  return {};
}

DomainResult School::remove_teacher_from_class_group_subject(const EntityId& class_group_id,
                                                             const EntityId& subject_id) {
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  WeeklySubjectRequirement* requirement = class_group->find_requirement(subject_id);
  if (requirement == nullptr) return domain_error(SubjectNotRequiredInClassGroup);
  // Both go together because a co-teacher may not stand without a primary teacher, a state
  // assign_co_teacher_to_class_group refuses to create.
  requirement->teacher_id.reset();
  requirement->co_teacher_id.reset();
  return {};
}

// Clears teachers and co-teachers from requirements and elective subjects alike. Subjects, slot
// counts, block patterns and block participants stay, so the school can be staffed again without
// rebuilding its structure.
void School::clear_class_assignments() {
  for (auto& [class_group_id, class_group] : class_groups_) {
    for (WeeklySubjectRequirement& requirement : class_group.weekly_subject_requirements) {
      requirement.teacher_id.reset();
      requirement.co_teacher_id.reset();
    }
  }
  for (auto& [block_id, block] : electives_) {
    for (ElectiveSubjectAssignment& assignment : block.subject_assignments) {
      assignment.teacher_id.reset();
      assignment.co_teacher_id.reset();
    }
  }
}

// Makes the targets' requirements equal to the source's, including teachers, co-teachers and block
// patterns, and adds the targets to the source's elective blocks. A target's own requirements are
// replaced, not merged, but its other elective blocks are kept. Listing the source as a target is
// harmless, since it is skipped.
DomainResult School::copy_class_group_assignments(const EntityId& source_id,
                                                  const std::vector<EntityId>& target_ids) {
  const ClassGroup* source = find_class_group(source_id);
  if (source == nullptr) return domain_error(ClassGroupNotFound);
  for (const EntityId& target_id : target_ids) {
    if (!class_groups_.contains(target_id)) return domain_error(ClassGroupNotFound);
  }
  const std::vector<WeeklySubjectRequirement> requirements = source->weekly_subject_requirements;
  // The copy changes the weekly slots of a target's requirement like the direct setter does,
  // so it meets the same lock, before anything changes.
  for (const EntityId& target_id : target_ids) {
    if (target_id == source_id) continue;
    const ClassGroup& target = class_groups_.at(target_id);
    for (const WeeklySubjectRequirement& copied : requirements) {
      // Subjects missing from the target have no slot count to change. Subjects the target has but
      // the source lacks are not looked at here; they vanish when the list is replaced below.
      if (const WeeklySubjectRequirement* current = target.find_requirement(copied.subject_id)) {
        if (auto locked = check_requirement_lock(target_id, *current, copied.weekly_slots_required);
            !locked) {
          return locked;
        }
      }
    }
  }
  std::vector<EntityId> source_blocks;
  for (const auto& [block_id, block] : electives_) {
    if (block.participating_class_group_ids.contains(source_id)) source_blocks.push_back(block_id);
  }
  for (const EntityId& target_id : target_ids) {
    if (target_id == source_id) continue;
    class_groups_.at(target_id).weekly_subject_requirements = requirements;
    for (const EntityId& block_id : source_blocks) {
      // A copy is extended and handed over whole, since set_elective_block_participants replaces
      // the full set and checks it against simultaneous groups. If the block has {A} and the
      // target is B, it receives {A, B}. A target already in the block is skipped, so repeated
      // target ids do no harm.
      std::set<EntityId> participants = electives_.at(block_id).participating_class_group_ids;
      if (participants.contains(target_id)) continue;
      participants.insert(target_id);
      if (auto joined = set_elective_block_participants(block_id, std::move(participants));
          !joined) {
        return joined;
      }
    }
  }
  prune_simultaneous_groups();
  clean_up_follows_groups();
  prune_roster_pins();
  return {};
}

}  // namespace tessaryn::domain
