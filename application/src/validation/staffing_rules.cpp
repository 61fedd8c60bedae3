/*
 * Reports lessons that have no teacher on the staff, for class group requirements and for elective
 * block assignments. Both rules share one template and differ in the issue code, the owners they
 * walk and the lambda that picks an owner's lessons. Issues follow the input order of owners and
 * their lessons.
 */
#include <set>

#include "application/src/validation/validation_rules.hpp"

namespace tessaryn::application {

namespace {

// One issue per lesson without a teacher, or whose teacher is not on the staff; the co-teacher
// plays no part. `lessons_of` gives an owner's requirements or subject assignments.
template <typename Owner, typename LessonsOf>
std::vector<ValidationIssue> unstaffed_issues(const ValidationContext& context,
                                              std::string_view code,
                                              const std::vector<Owner>& owners,
                                              LessonsOf lessons_of) {
  // Built once up front, so a lesson costs one set lookup instead of a scan of the teachers.
  std::set<domain::EntityId> staff;
  for (const auto& teacher : context.input.teachers) staff.insert(teacher.id);
  std::vector<ValidationIssue> issues;
  for (const Owner& owner : owners) {
    for (const auto& lesson : lessons_of(owner)) {
      if (lesson.teacher_id && staff.contains(*lesson.teacher_id)) continue;
      // The entity is the owner, so the subject parameter is what tells its lessons apart.
      ValidationIssue issue = make_issue(code, owner.id);
      issue.add_id_param("subjectId", lesson.subject_id);
      issues.push_back(std::move(issue));
    }
  }
  return issues;
}

}  // namespace

std::vector<ValidationIssue> check_subject_unstaffed(const ValidationContext& context) {
  // The lambda's explicit reference return type keeps the requirements from being copied for each
  // class group.
  return unstaffed_issues(
      context, "VALIDATION_SUBJECT_UNSTAFFED", context.input.class_groups,
      [](const optimizer::InputClassGroup& group) -> const auto& {
        return group.weekly_subject_requirements;
      });
}

std::vector<ValidationIssue> check_elective_unstaffed(const ValidationContext& context) {
  return unstaffed_issues(
      context, "VALIDATION_ELECTIVE_UNSTAFFED", context.input.elective_blocks,
      [](const optimizer::InputElectiveBlock& block) -> const auto& {
        return block.subject_assignments;
      });
}

}  // namespace tessaryn::application
