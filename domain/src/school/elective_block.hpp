/*
 * Plain value types for a band of elective lessons: ElectiveBlock holds the participating class
 * groups, the weekly slots and a list of subject assignments, each with an optional teacher and
 * co-teacher. Assignments are looked up by subject id through find_assignment, while fields()
 * pairs their members with the stored keys. Equality compares member by member, so two blocks
 * whose assignments differ only in order are unequal.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

struct ElectiveSubjectAssignment {
  EntityId subject_id;
  std::optional<EntityId> teacher_id;
  std::optional<EntityId> co_teacher_id;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = ElectiveSubjectAssignment;
    return std::tuple{record_field("subjectId", &R::subject_id),
                      record_field("teacherId", &R::teacher_id),
                      record_field("coTeacherId", &R::co_teacher_id)};
  }

  friend bool operator==(const ElectiveSubjectAssignment&,
                         const ElectiveSubjectAssignment&) = default;
};

// A band of lessons shared by several class groups, whose students split among its subjects.
struct ElectiveBlock {
  EntityId id;
  std::string name;
  // In the order supplied.
  std::vector<ElectiveSubjectAssignment> subject_assignments;
  // A set, so a class group supplied twice counts once.
  std::set<EntityId> participating_class_group_ids;
  std::int32_t weekly_slots_required = 0;
  BlockPattern block_pattern;

  const ElectiveSubjectAssignment* find_assignment(const EntityId& subject_id) const;
  ElectiveSubjectAssignment* find_assignment(const EntityId& subject_id);

  friend bool operator==(const ElectiveBlock&, const ElectiveBlock&) = default;
};

}  // namespace tessaryn::domain
