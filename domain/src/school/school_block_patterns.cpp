/*
 * Stores custom block patterns for class group requirements and elective blocks, checked against
 * the target's weekly slots and the current class days before anything is written.
 */
#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

// The leading :: is needed: inside this member the plain name would find the member itself, which
// takes just the slot count, and hide the free function that also takes the class days.
BlockPattern School::default_block_pattern(std::int32_t weekly_slots) const {
  return ::tessaryn::domain::default_block_pattern(weekly_slots, class_days());
}

DomainResult School::set_subject_requirement_block_pattern(const EntityId& class_group_id,
                                                           const EntityId& subject_id,
                                                           const BlockPattern& pattern) {
  ClassGroup* class_group = find_in(class_groups_, class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  WeeklySubjectRequirement* requirement = class_group->find_requirement(subject_id);
  if (requirement == nullptr) return domain_error(SubjectNotRequiredInClassGroup);
  if (auto checked = check_block_pattern(pattern, requirement->weekly_slots_required, class_days());
      !checked) {
    return checked;
  }
  // Reached only with a pattern that passed the check, so a refused one leaves the old pattern and
  // the roster pins as they were.
  requirement->block_pattern = pattern;
  prune_roster_pins();
  return {};
}

DomainResult School::set_elective_block_block_pattern(const EntityId& block_id,
                                                      const BlockPattern& pattern) {
  ElectiveBlock* block = find_in(electives_, block_id);
  if (block == nullptr) return domain_error(ElectiveBlockNotFound);
  if (auto checked = check_block_pattern(pattern, block->weekly_slots_required, class_days());
      !checked) {
    return checked;
  }
  block->block_pattern = pattern;
  prune_roster_pins();
  return {};
}

}  // namespace tessaryn::domain
