#pragma once

#include <string>
#include <variant>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::optimizer {

// The ways in which a school's data make a model impossible; the optimizer commands report
// the text as their setup error.
struct RequirementWithoutTeacher {
  domain::EntityId class_group_id;
  domain::EntityId subject_id;
  friend bool operator==(const RequirementWithoutTeacher&,
                         const RequirementWithoutTeacher&) = default;
};
struct ElectiveSubjectWithoutTeacher {
  domain::EntityId elective_block_id;
  domain::EntityId subject_id;
  friend bool operator==(const ElectiveSubjectWithoutTeacher&,
                         const ElectiveSubjectWithoutTeacher&) = default;
};
struct NoRoomForRequirement {
  domain::EntityId class_group_id;
  domain::EntityId subject_id;
  friend bool operator==(const NoRoomForRequirement&, const NoRoomForRequirement&) = default;
};
struct TeacherNotFound {
  domain::EntityId teacher_id;
  friend bool operator==(const TeacherNotFound&, const TeacherNotFound&) = default;
};
struct NoRoomForElectiveSubject {
  domain::EntityId elective_block_id;
  domain::EntityId subject_id;
  friend bool operator==(const NoRoomForElectiveSubject&,
                         const NoRoomForElectiveSubject&) = default;
};
// The id is the pin's class group (session pin) or elective block (block pin).
struct StalePin {
  domain::EntityId owner_id;
  friend bool operator==(const StalePin&, const StalePin&) = default;
};

struct OptimizerSetupError
    : std::variant<RequirementWithoutTeacher, ElectiveSubjectWithoutTeacher, NoRoomForRequirement,
                   TeacherNotFound, NoRoomForElectiveSubject, StalePin> {
  using variant::variant;

  std::string message() const;
};

}  // namespace tessaryn::optimizer
