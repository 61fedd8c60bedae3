#include <set>

#include "application/src/validation/validation_rules.hpp"

namespace tessaryn::application {

namespace {

// A lesson without a teacher, or whose teacher is not on the staff; the co-teacher plays no
// part.
template <typename Lesson>
bool unstaffed(const Lesson& lesson, const std::set<domain::EntityId>& staff) {
  return !lesson.teacher_id || !staff.contains(*lesson.teacher_id);
}

std::set<domain::EntityId> staff_ids(const ValidationContext& context) {
  std::set<domain::EntityId> ids;
  for (const auto* teacher : context.teachers) ids.insert(teacher->id);
  return ids;
}

ValidationIssue unstaffed_issue(std::string_view code, const domain::EntityId& entity,
                                const domain::EntityId& subject_id) {
  ValidationIssue issue = make_issue(code, entity);
  issue.add_id_param("subjectId", subject_id);
  return issue;
}

}  // namespace

std::vector<ValidationIssue> check_subject_unstaffed(const ValidationContext& context) {
  const auto staff = staff_ids(context);
  std::vector<ValidationIssue> issues;
  for (const auto* group : context.class_groups) {
    for (const auto& requirement : group->weekly_subject_requirements) {
      if (unstaffed(requirement, staff)) {
        issues.push_back(
            unstaffed_issue("VALIDATION_SUBJECT_UNSTAFFED", group->id, requirement.subject_id));
      }
    }
  }
  return issues;
}

std::vector<ValidationIssue> check_elective_unstaffed(const ValidationContext& context) {
  const auto staff = staff_ids(context);
  std::vector<ValidationIssue> issues;
  for (const auto* block : context.elective_blocks) {
    for (const auto& assignment : block->subject_assignments) {
      if (unstaffed(assignment, staff)) {
        issues.push_back(
            unstaffed_issue("VALIDATION_ELECTIVE_UNSTAFFED", block->id, assignment.subject_id));
      }
    }
  }
  return issues;
}

}  // namespace tessaryn::application
