/*
 * Declares the payloads at places 20 to 33 of SchoolEventKind, as aggregates that share the kTag,
 * fields() and equality pattern generic event code relies on. The entities refer to each other by
 * EntityId alone: a teacher's event may name a department or a turn. The structs do no lookup, so
 * resolving an id is left to the code that applies the event.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

// Teachers, departments and on-call turns.
//
// Each kind of school change is a plain struct: its stored camelCase tag (kTag) and its
// payload fields with their stored snake_case keys in stored order (fields()). A field of
// optional type may be null or absent in a stored payload; every other field is required.
// school_event.hpp lists the kinds in their stored order.

struct TeacherAdded {
  static constexpr std::string_view kTag = "teacherAdded";

  EntityId teacher_id;
  // Both this and full_name are std::string, so swapping them in a positional initializer still
  // compiles. The order is teacher_id, id_card, full_name.
  std::string id_card;
  std::string full_name;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherAdded::teacher_id),
                      record_field("id_card", &TeacherAdded::id_card),
                      record_field("full_name", &TeacherAdded::full_name)};
  }
  friend bool operator==(const TeacherAdded&, const TeacherAdded&) = default;
};

// Changes the name alone; the id card has its own kind, TeacherIdCardSet, so changing both takes
// two events.
struct TeacherRenamed {
  static constexpr std::string_view kTag = "teacherRenamed";

  EntityId teacher_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherRenamed::teacher_id),
                      record_field("to", &TeacherRenamed::to)};
  }
  friend bool operator==(const TeacherRenamed&, const TeacherRenamed&) = default;
};

struct TeacherIdCardSet {
  static constexpr std::string_view kTag = "teacherIdCardSet";

  EntityId teacher_id;
  std::string id_card;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherIdCardSet::teacher_id),
                      record_field("id_card", &TeacherIdCardSet::id_card)};
  }
  friend bool operator==(const TeacherIdCardSet&, const TeacherIdCardSet&) = default;
};

// The count belongs to one teacher and one turn together, so giving a teacher counts in two turns
// takes two events.
struct TeacherTurnOnCallSet {
  static constexpr std::string_view kTag = "teacherTurnOnCallSet";

  // Two neighbouring members of the same type: a positional initializer with the ids exchanged
  // compiles and names the wrong entities.
  EntityId teacher_id;
  EntityId turn_id;
  std::int32_t count = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherTurnOnCallSet::teacher_id),
                      record_field("turn_id", &TeacherTurnOnCallSet::turn_id),
                      record_field("count", &TeacherTurnOnCallSet::count)};
  }
  friend bool operator==(const TeacherTurnOnCallSet&, const TeacherTurnOnCallSet&) = default;
};

// Unlike TeacherTurnOnCallSet this names no turn, so the number applies to the teacher as a whole.
struct TeacherWeeklyOnCallSet {
  static constexpr std::string_view kTag = "teacherWeeklyOnCallSet";

  EntityId teacher_id;
  std::int32_t weekly_on_call = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherWeeklyOnCallSet::teacher_id),
                      record_field("weekly_on_call", &TeacherWeeklyOnCallSet::weekly_on_call)};
  }
  friend bool operator==(const TeacherWeeklyOnCallSet&, const TeacherWeeklyOnCallSet&) = default;
};

struct TeacherDepartmentSet {
  static constexpr std::string_view kTag = "teacherDepartmentSet";

  EntityId teacher_id;
  // Empty means no department, so the same kind records joining and leaving one.
  // SubjectDepartmentSet works the same way for subjects.
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherDepartmentSet::teacher_id),
                      record_field("department_id", &TeacherDepartmentSet::department_id)};
  }
  friend bool operator==(const TeacherDepartmentSet&, const TeacherDepartmentSet&) = default;
};

struct TeacherRemoved {
  static constexpr std::string_view kTag = "teacherRemoved";

  EntityId teacher_id;

  // Even a single field is returned inside a tuple, so generic code can walk each kind in the same
  // way.
  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherRemoved::teacher_id)};
  }
  friend bool operator==(const TeacherRemoved&, const TeacherRemoved&) = default;
};

struct DepartmentAdded {
  static constexpr std::string_view kTag = "departmentAdded";

  EntityId department_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("department_id", &DepartmentAdded::department_id),
                      record_field("name", &DepartmentAdded::name)};
  }
  friend bool operator==(const DepartmentAdded&, const DepartmentAdded&) = default;
};

// Stores the new name under "to", while DepartmentAdded stores the first one under "name".
struct DepartmentRenamed {
  static constexpr std::string_view kTag = "departmentRenamed";

  EntityId department_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("department_id", &DepartmentRenamed::department_id),
                      record_field("to", &DepartmentRenamed::to)};
  }
  friend bool operator==(const DepartmentRenamed&, const DepartmentRenamed&) = default;
};

// Does not list the teachers or subjects that were assigned to the department; code that needs
// them has to find them in the state.
struct DepartmentRemoved {
  static constexpr std::string_view kTag = "departmentRemoved";

  EntityId department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("department_id", &DepartmentRemoved::department_id)};
  }
  friend bool operator==(const DepartmentRemoved&, const DepartmentRemoved&) = default;
};

// Gives no position for the new turn; order is the subject of TurnsReordered.
struct TurnAdded {
  static constexpr std::string_view kTag = "turnAdded";

  EntityId turn_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("turn_id", &TurnAdded::turn_id),
                      record_field("name", &TurnAdded::name)};
  }
  friend bool operator==(const TurnAdded&, const TurnAdded&) = default;
};

// Has the same layout as DepartmentRenamed, but the tag and the key "turn_id" keep the two apart
// in storage.
struct TurnRenamed {
  static constexpr std::string_view kTag = "turnRenamed";

  EntityId turn_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("turn_id", &TurnRenamed::turn_id),
                      record_field("to", &TurnRenamed::to)};
  }
  friend bool operator==(const TurnRenamed&, const TurnRenamed&) = default;
};

struct TurnRemoved {
  static constexpr std::string_view kTag = "turnRemoved";

  EntityId turn_id;

  static constexpr auto fields() {
    return std::tuple{record_field("turn_id", &TurnRemoved::turn_id)};
  }
  friend bool operator==(const TurnRemoved&, const TurnRemoved&) = default;
};

struct TurnsReordered {
  static constexpr std::string_view kTag = "turnsReordered";

  // The position in the vector is the information: [c, a, b] puts c first and compares unequal to
  // [a, b, c]. Sorting or deduplicating the ids would change what the event says.
  std::vector<EntityId> ordered_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("ordered_ids", &TurnsReordered::ordered_ids)};
  }
  friend bool operator==(const TurnsReordered&, const TurnsReordered&) = default;
};

}  // namespace tessaryn::domain
