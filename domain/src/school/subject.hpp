/*
 * Holds one subject as a plain value: two are equal only when all five fields match, and the
 * department may be absent.
 */
#pragma once

#include <optional>
#include <string>

#include "domain/src/subject_color/subject_code.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

struct Subject {
  EntityId id;
  std::string name;
  SubjectColor color;
  SubjectCode code;
  std::optional<EntityId> department_id;

  friend bool operator==(const Subject&, const Subject&) = default;
};

}  // namespace tessaryn::domain
