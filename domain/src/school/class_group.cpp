/*
 * Finds a class group's requirement for a subject by scanning the list, with null when there is
 * none.
 */
#include "domain/src/school/class_group.hpp"

#include <algorithm>
#include <utility>

namespace tessaryn::domain {

const WeeklySubjectRequirement* ClassGroup::find_requirement(const EntityId& subject_id) const {
  const auto found = std::ranges::find(weekly_subject_requirements, subject_id,
                                       &WeeklySubjectRequirement::subject_id);
  return found == weekly_subject_requirements.end() ? nullptr : &*found;
}

WeeklySubjectRequirement* ClassGroup::find_requirement(const EntityId& subject_id) {
  // Reuses the const search; the cast only removes constness that was added here.
  return const_cast<WeeklySubjectRequirement*>(std::as_const(*this).find_requirement(subject_id));
}

}  // namespace tessaryn::domain
