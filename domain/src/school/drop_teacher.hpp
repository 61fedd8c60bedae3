#pragma once

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// Takes a teacher off a requirement or an elective subject. A co-teacher never stays without
// its primary teacher, so dropping the primary drops both.
template <typename Assignment>
void drop_teacher(Assignment& assignment, const EntityId& teacher_id) {
  if (assignment.teacher_id == teacher_id) {
    assignment.teacher_id.reset();
    assignment.co_teacher_id.reset();
  } else if (assignment.co_teacher_id == teacher_id) {
    assignment.co_teacher_id.reset();
  }
}

}  // namespace tessaryn::domain
