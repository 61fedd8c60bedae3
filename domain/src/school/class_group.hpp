#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// The lessons a class group takes of one subject per week. Identified by its class group and
// its subject.
struct WeeklySubjectRequirement {
  EntityId subject_id;
  std::int32_t weekly_slots_required = 0;
  BlockPattern block_pattern;
  std::optional<EntityId> teacher_id;
  std::optional<EntityId> co_teacher_id;

  friend bool operator==(const WeeklySubjectRequirement&,
                         const WeeklySubjectRequirement&) = default;
};

struct ClassGroup {
  EntityId id;
  std::string name;
  std::int32_t number_of_students = 0;
  std::optional<EntityId> preferred_room_id;
  // In the order the subjects were first assigned; at most one per subject.
  std::vector<WeeklySubjectRequirement> weekly_subject_requirements;

  const WeeklySubjectRequirement* find_requirement(const EntityId& subject_id) const;
  WeeklySubjectRequirement* find_requirement(const EntityId& subject_id);

  friend bool operator==(const ClassGroup&, const ClassGroup&) = default;
};

}  // namespace tessaryn::domain
