/*
 * Manages elective blocks: the subjects offered with their teachers, the class groups taking part
 * and the weekly slots they share. Whole lists of subjects go through one common check, while the
 * setters for a single teacher apply the same staffing rules to one subject. Within a block a
 * subject appears once, a teacher serves one subject at most, and a co-teacher needs a different
 * primary teacher. Membership in a simultaneous group further restricts changes to participants
 * and slots.
 */
#include <algorithm>
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {
namespace {

using enum DomainError::Kind;

// Either role counts, so a primary teacher of one subject cannot be co-teacher of another in the
// same block.
bool teaches_in(const ElectiveSubjectAssignment& assignment, const EntityId& teacher_id) {
  return assignment.teacher_id == teacher_id || assignment.co_teacher_id == teacher_id;
}

// Whether the teacher teaches or co-teaches a subject of the block other than `subject_id`.
bool teaches_other_subject(const ElectiveBlock& block, const EntityId& subject_id,
                           const EntityId& teacher_id) {
  // The subject itself is left out so that naming its current teacher again is not taken for a
  // duplicate.
  return std::ranges::any_of(block.subject_assignments, [&](const ElectiveSubjectAssignment& a) {
    return a.subject_id != subject_id && teaches_in(a, teacher_id);
  });
}

}  // namespace

// Checks a complete list in one pass, comparing each entry with those before it, and returns the
// first problem found. Nothing is modified, so callers can run it before moving the list into a
// block.
DomainResult School::check_elective_assignments(
    const std::vector<ElectiveSubjectAssignment>& subject_assignments) const {
  if (subject_assignments.empty()) return domain_error(ElectiveBlockRequiresSubjects);
  for (auto assignment = subject_assignments.begin(); assignment != subject_assignments.end();
       ++assignment) {
    // A view of the entries already checked, without copying them. It is empty for the first
    // entry, and comparing backwards is enough to meet each pair once.
    const auto earlier = std::ranges::subrange(subject_assignments.begin(), assignment);
    if (std::ranges::find(earlier, assignment->subject_id,
                          &ElectiveSubjectAssignment::subject_id) != earlier.end()) {
      return domain_error(DuplicatedSubjectInElectiveBlock);
    }
    if (find_subject(assignment->subject_id) == nullptr) return domain_error(SubjectNotFound);
    if (assignment->teacher_id && find_teacher(*assignment->teacher_id) == nullptr) {
      return domain_error(TeacherNotFound);
    }
    if (assignment->co_teacher_id) {
      if (find_teacher(*assignment->co_teacher_id) == nullptr) return domain_error(TeacherNotFound);
      // This must come before the comparison below, which dereferences the primary teacher.
      if (!assignment->teacher_id) return domain_error(CoTeacherRequiresPrimaryTeacher);
      if (*assignment->co_teacher_id == *assignment->teacher_id) {
        return domain_error(CoTeacherSameAsPrimary);
      }
    }
    // For example, with subject A taught by T1 and subject B taught by T2 with co-teacher T1, the
    // second round finds T1 in the earlier entry and refuses the list. A clash within one entry
    // was already caught above.
    for (const std::optional<EntityId>& teacher :
         {assignment->teacher_id, assignment->co_teacher_id}) {
      if (teacher && std::ranges::any_of(earlier, [&](const ElectiveSubjectAssignment& a) {
            return teaches_in(a, *teacher);
          })) {
        return domain_error(DuplicatedTeacherInElectiveBlock);
      }
    }
  }
  return {};
}

// The checks all come before the write, and a block cannot start without subjects or participants.
// Its pattern is the default for the slot count; a custom one is set afterwards.
DomainResult School::add_elective_block(const EntityId& id, std::string name,
                                        std::vector<ElectiveSubjectAssignment> subject_assignments,
                                        std::set<EntityId> participating_class_group_ids,
                                        std::int32_t weekly_slots) {
  if (name_taken(electives_, name)) return domain_error(DuplicatedElectiveBlockName);
  if (auto checked = check_elective_assignments(subject_assignments); !checked) return checked;
  if (participating_class_group_ids.empty()) return domain_error(ElectiveBlockRequiresParticipants);
  for (const EntityId& class_group_id : participating_class_group_ids) {
    if (find_class_group(class_group_id) == nullptr) return domain_error(ClassGroupNotFound);
  }
  if (weekly_slots_exceed_schedule_capacity(weekly_slots)) {
    return domain_error(WeeklySlotsExceedScheduleCapacity);
  }
  electives_[id] = ElectiveBlock{id,
                                 std::move(name),
                                 std::move(subject_assignments),
                                 std::move(participating_class_group_ids),
                                 weekly_slots,
                                 default_block_pattern(weekly_slots)};
  return {};
}

DomainResult School::rename_elective_block(const EntityId& id, std::string name) {
  if (name_taken(electives_, name, id)) return domain_error(DuplicatedElectiveBlockName);
  ElectiveBlock* block = find_in(electives_, id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  block->name = std::move(name);
  return {};
}

DomainResult School::remove_elective_block(const EntityId& id) {
  if (electives_.erase(id) == 0) return domain_error(ElectiveBlockNotFound);
  // Run after the erase, so that these see the block already gone.
  prune_simultaneous_groups();
  clean_up_follows_groups();
  prune_roster_pins();
  return {};
}

DomainResult School::set_elective_block_subjects(
    const EntityId& id, std::vector<ElectiveSubjectAssignment> subject_assignments) {
  ElectiveBlock* block = find_in(electives_, id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  // The new list is judged on its own and replaces the old one completely. Teachers missing from
  // it are not carried over from the former assignments.
  if (auto checked = check_elective_assignments(subject_assignments); !checked) return checked;
  block->subject_assignments = std::move(subject_assignments);
  return {};
}

// Replaces the whole participant set, so callers wanting to add one class group must pass the
// existing ones too; copy_class_group_assignments does this.
DomainResult School::set_elective_block_participants(
    const EntityId& id, std::set<EntityId> participating_class_group_ids) {
  ElectiveBlock* block = find_in(electives_, id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  if (participating_class_group_ids.empty()) return domain_error(ElectiveBlockRequiresParticipants);
  for (const EntityId& class_group_id : participating_class_group_ids) {
    if (find_class_group(class_group_id) == nullptr) return domain_error(ClassGroupNotFound);
  }
  const SimultaneousMember self = GroupMember::elective_block(id);
  // Members of one simultaneous group may not have a class group in common. If another member
  // resolves to {3}, then {2, 3} is refused for this block and {1, 2, 4} is accepted. A block
  // outside such groups skips the test.
  if (const SimultaneousGroup* group = simultaneous_group_containing(self)) {
    for (const SimultaneousMember& other : group->members) {
      // The block's own entry still resolves to its old participants, so comparing with it would
      // reject nearly any edit that keeps a class group.
      if (other == self) continue;
      const auto resolved = resolve_simultaneous_member(other);
      if (!resolved) return std::unexpected(resolved.error());
      for (const EntityId& class_group_id : resolved->class_group_ids) {
        if (participating_class_group_ids.contains(class_group_id)) {
          return domain_error(SimultaneousMembersShareClassGroup);
        }
      }
    }
  }
  block->participating_class_group_ids = std::move(participating_class_group_ids);
  prune_roster_pins();
  return {};
}

DomainResult School::set_elective_block_weekly_slots(const EntityId& id,
                                                     std::int32_t weekly_slots) {
  if (weekly_slots_exceed_schedule_capacity(weekly_slots)) {
    return domain_error(WeeklySlotsExceedScheduleCapacity);
  }
  ElectiveBlock* block = find_in(electives_, id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  // Inside a simultaneous group the slot count is locked, but passing the current value is
  // allowed.
  if (weekly_slots != block->weekly_slots_required) {
    if (const SimultaneousGroup* group =
            simultaneous_group_containing(GroupMember::elective_block(id))) {
      return std::unexpected(DomainError::elective_block_locked_by_simultaneous_group(group->name));
    }
  }
  block->weekly_slots_required = weekly_slots;
  // A pattern fits one particular slot count, so it is derived anew. This also happens when the
  // count is unchanged, which discards a custom pattern.
  block->block_pattern = default_block_pattern(weekly_slots);
  prune_roster_pins();
  return {};
}

// Sets the primary teacher of one subject in the block, or, given no teacher, clears the staffing
// of that subject.
DomainResult School::set_elective_block_subject_teacher(const EntityId& block_id,
                                                        const EntityId& subject_id,
                                                        const std::optional<EntityId>& teacher_id) {
  if (teacher_id && find_teacher(*teacher_id) == nullptr) return domain_error(TeacherNotFound);
  ElectiveBlock* block = find_in(electives_, block_id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  ElectiveSubjectAssignment* assignment = block->find_assignment(subject_id);
  if (assignment == nullptr) return domain_error(ElectiveBlockSubjectNotInBlock);
  if (!teacher_id) {
    assignment->teacher_id.reset();
    // The co-teacher has to go as well, since one without a primary teacher is not allowed.
    assignment->co_teacher_id.reset();
    return {};
  }
  if (assignment->co_teacher_id == *teacher_id) return domain_error(CoTeacherSameAsPrimary);
  if (teaches_other_subject(*block, subject_id, *teacher_id)) {
    return domain_error(DuplicatedTeacherInElectiveBlock);
  }
  // An existing co-teacher stays with the new primary teacher; the check above has made sure they
  // differ.
  assignment->teacher_id = *teacher_id;
  return {};
}

// Demands a primary teacher first and replaces any earlier co-teacher. The candidate may be
// neither that primary teacher nor in either role on another subject of the block.
DomainResult School::assign_co_teacher_to_elective_subject(const EntityId& block_id,
                                                           const EntityId& subject_id,
                                                           const EntityId& co_teacher_id) {
  if (find_teacher(co_teacher_id) == nullptr) return domain_error(TeacherNotFound);
  ElectiveBlock* block = find_in(electives_, block_id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  ElectiveSubjectAssignment* assignment = block->find_assignment(subject_id);
  if (assignment == nullptr) return domain_error(ElectiveBlockSubjectNotInBlock);
  if (!assignment->teacher_id) return domain_error(CoTeacherRequiresPrimaryTeacher);
  if (*assignment->teacher_id == co_teacher_id) return domain_error(CoTeacherSameAsPrimary);
  if (teaches_other_subject(*block, subject_id, co_teacher_id)) {
    return domain_error(DuplicatedTeacherInElectiveBlock);
  }
  assignment->co_teacher_id = co_teacher_id;
  return {};
}

DomainResult School::remove_co_teacher_from_elective_subject(const EntityId& block_id,
                                                             const EntityId& subject_id) {
  ElectiveBlock* block = find_in(electives_, block_id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  ElectiveSubjectAssignment* assignment = block->find_assignment(subject_id);
  if (assignment == nullptr) return domain_error(ElectiveBlockSubjectNotInBlock);
  // Succeeds even if there was no co-teacher, and leaves the primary teacher alone.
  assignment->co_teacher_id.reset();
  return {};
}

}  // namespace tessaryn::domain
