/*
 * Finds an elective block's assignment for a subject by scanning the list, with null when the
 * subject is absent.
 */
#include "domain/src/school/elective_block.hpp"

#include <algorithm>
#include <utility>

namespace tessaryn::domain {

const ElectiveSubjectAssignment* ElectiveBlock::find_assignment(const EntityId& subject_id) const {
  const auto found =
      std::ranges::find(subject_assignments, subject_id, &ElectiveSubjectAssignment::subject_id);
  return found == subject_assignments.end() ? nullptr : &*found;
}

ElectiveSubjectAssignment* ElectiveBlock::find_assignment(const EntityId& subject_id) {
  // Shares the const search; this object is not const, so the result may be modified.
  return const_cast<ElectiveSubjectAssignment*>(std::as_const(*this).find_assignment(subject_id));
}

}  // namespace tessaryn::domain
