#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

// The lessons a class group takes of one subject per week. Identified by its class group and
// its subject.
struct WeeklySubjectRequirement {
  EntityId subject_id;
  std::int32_t weekly_slots_required = 0;
  BlockPattern block_pattern;
  std::optional<EntityId> teacher_id;
  std::optional<EntityId> co_teacher_id;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = WeeklySubjectRequirement;
    return std::tuple{record_field("subjectId", &R::subject_id),
                      record_field("weeklySlotsRequired", &R::weekly_slots_required),
                      defaulted_field("blockPattern", &R::block_pattern),
                      record_field("teacherId", &R::teacher_id),
                      record_field("coTeacherId", &R::co_teacher_id)};
  }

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

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = ClassGroup;
    return std::tuple{
        record_field("id", &R::id), record_field("name", &R::name),
        record_field("numberOfStudents", &R::number_of_students),
        record_field("preferredRoomId", &R::preferred_room_id),
        defaulted_field("weeklySubjectRequirements", &R::weekly_subject_requirements)};
  }

  friend bool operator==(const ClassGroup&, const ClassGroup&) = default;
};

}  // namespace tessaryn::domain
