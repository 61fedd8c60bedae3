/*
 * Maintains subjects_ and the uniqueness of subject names and codes. A new subject is given a code
 * and a colour worked out from those already in use, and both can be changed later. Removing a
 * subject reaches furthest: requirements, electives, rooms, groups and pins may all depend on it.
 */
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

DomainResult School::add_subject(const EntityId& id, std::string name) {
  if (name_taken(subjects_, name)) return domain_error(DuplicatedSubjectName);
  if (subjects_.contains(id)) return domain_error(DuplicatedSubject);
  // Gathers what the existing subjects use, so that the default colour and the derived code can be
  // chosen with them in view.
  std::set<SubjectColor> colors;
  std::set<SubjectCode> codes;
  for (const auto& [subject_id, subject] : subjects_) {
    colors.insert(subject.color);
    codes.insert(subject.code);
  }
  // Derived in its own statement because the next one moves name away.
  SubjectCode code = derive_subject_code(name, std::nullopt, codes);
  subjects_[id] =
      Subject{id, std::move(name), pick_default_color(colors), std::move(code), std::nullopt};
  return {};
}

DomainResult School::rename_subject(const EntityId& id, std::string name) {
  if (name_taken(subjects_, name, id)) return domain_error(DuplicatedSubjectName);
  Subject* subject = find_in(subjects_, id);
  if (subject == nullptr) return domain_error(SubjectNotFound);
  subject->name = std::move(name);
  return {};
}

DomainResult School::set_subject_code(const EntityId& id, std::string_view code) {
  auto parsed = parse_code(code);
  if (!parsed) return domain_error(InvalidSubjectCode);
  for (const auto& [subject_id, subject] : subjects_) {
    // The comparison uses the parsed code, not the raw text. The subject itself is skipped, so
    // setting its present code again succeeds.
    if (subject_id != id && subject.code == *parsed) return domain_error(DuplicatedSubjectCode);
  }
  Subject* subject = find_in(subjects_, id);
  if (subject == nullptr) return domain_error(SubjectNotFound);
  subject->code = std::move(*parsed);
  return {};
}

DomainResult School::set_subject_color(const EntityId& id, SubjectColor color) {
  Subject* subject = find_in(subjects_, id);
  if (subject == nullptr) return domain_error(SubjectNotFound);
  subject->color = color;
  return {};
}

DomainResult School::set_subject_department(const EntityId& id,
                                            const std::optional<EntityId>& department_id) {
  // An empty department_id is valid and detaches the subject from its department; only a given id
  // has to exist.
  if (department_id && !departments_.contains(*department_id)) {
    return domain_error(DepartmentNotFound);
  }
  Subject* subject = find_in(subjects_, id);
  if (subject == nullptr) return domain_error(SubjectNotFound);
  subject->department_id = department_id;
  return {};
}

// The order matters. Requirements and elective assignments go first, because the three calls at
// the end judge groups and pins by what is left of them.
DomainResult School::remove_subject(const EntityId& id) {
  if (subjects_.erase(id) == 0) return domain_error(SubjectNotFound);
  for (auto& [class_group_id, class_group] : class_groups_) {
    std::erase_if(class_group.weekly_subject_requirements,
                  [&](const WeeklySubjectRequirement& r) { return r.subject_id == id; });
  }
  for (auto& [block_id, block] : electives_) {
    std::erase_if(block.subject_assignments,
                  [&](const ElectiveSubjectAssignment& a) { return a.subject_id == id; });
  }
  // A block that still has another subject stays; one whose last assignment was just removed goes
  // with the subject.
  std::erase_if(electives_,
                [](const auto& entry) { return entry.second.subject_assignments.empty(); });
  for (auto& [room_id, room] : rooms_) room.subject_ids.erase(id);
  prune_simultaneous_groups();
  clean_up_follows_groups();
  prune_roster_pins();
  return {};
}

}  // namespace tessaryn::domain
