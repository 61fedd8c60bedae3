/*
 * Adds, renames and removes departments, keeping names unique and clearing references from
 * subjects and teachers when a department goes.
 */
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

DomainResult School::add_department(const EntityId& id, std::string name) {
  // Both checks come before the write because operator[] would silently replace a department
  // stored under the same id.
  if (name_taken(departments_, name)) return domain_error(DuplicatedDepartmentName);
  if (departments_.contains(id)) return domain_error(DuplicatedDepartment);
  departments_[id] = Department{id, std::move(name)};
  return {};
}

DomainResult School::rename_department(const EntityId& id, std::string name) {
  if (name_taken(departments_, name, id)) return domain_error(DuplicatedDepartmentName);
  Department* department = find_in(departments_, id);
  if (department == nullptr) return domain_error(DepartmentNotFound);
  department->name = std::move(name);
  return {};
}

DomainResult School::remove_department(const EntityId& id) {
  if (departments_.erase(id) == 0) return domain_error(DepartmentNotFound);
  for (auto& [subject_id, subject] : subjects_) {
    // Members of the department are kept and merely lose their link; otherwise they would point to
    // an id that no longer exists. Those without a department compare unequal and are passed over.
    if (subject.department_id == id) subject.department_id.reset();
  }
  for (auto& [teacher_id, teacher] : teachers_) {
    if (teacher.department_id == id) teacher.department_id.reset();
  }
  return {};
}

}  // namespace tessaryn::domain
