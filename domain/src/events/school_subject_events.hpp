/*
 * Declares the payloads of the first twenty alternatives of SchoolEventKind as plain aggregates.
 * Generic code reaches each of them through the same three members: kTag feeds the compile-time
 * tag table and the type name, fields() pairs every stored key with a pointer to the member
 * holding its value, and the defaulted equality lets SchoolEvent compare whole events. Since
 * fields() is static, it describes a kind before any event of it exists. A new kind needs all
 * three members and a place in the SchoolEventKind list. None of these kinds declares kUnit, so
 * each counts as having a payload record.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"
#include "domain/src/values/school_version.hpp"

namespace tessaryn::domain {

// The school itself, its subjects and its complementary activities.
//
// Each kind of school change is a plain struct: its stored camelCase tag (kTag) and its
// payload fields with their stored snake_case keys in stored order (fields()). A field of
// optional type may be null or absent in a stored payload; every other field is required.
// school_event.hpp lists the kinds in their stored order.

struct SchoolRenamed {
  // Stored events are recognised by this text, so changing it would leave existing records without
  // a matching kind. It must not be empty, because SchoolEventTypeName reads text[0]; here the 13
  // characters yield the type name SchoolRenamed.
  static constexpr std::string_view kTag = "schoolRenamed";

  // SchoolRenamed is the first alternative, so a default-constructed SchoolEventKind holds this
  // kind with an empty string here.
  std::string to;

  // The quoted key is independent of the member's C++ name: the member can be renamed in code, but
  // the key has to stay as it is in stored payloads.
  static constexpr auto fields() { return std::tuple{record_field("to", &SchoolRenamed::to)}; }
  // SchoolEvent's own equality depends on this operator: std::variant compares the indexes first
  // and, when they match, the two held kinds. A kind without it would make events impossible to
  // compare.
  friend bool operator==(const SchoolRenamed&, const SchoolRenamed&) = default;
};

// Carries a whole RosteringObjectives value rather than a difference from the previous one.
struct RosteringObjectivesSet {
  static constexpr std::string_view kTag = "rosteringObjectivesSet";

  RosteringObjectives objectives;

  static constexpr auto fields() {
    return std::tuple{record_field("objectives", &RosteringObjectivesSet::objectives)};
  }
  friend bool operator==(const RosteringObjectivesSet&, const RosteringObjectivesSet&) = default;
};

// Carries the state itself beside the version number, so whoever applies the event can take the
// state from it and need not look it up by version.
struct StateRestored {
  static constexpr std::string_view kTag = "stateRestored";

  SchoolVersion to_version = 0;
  SchoolMemento memento;

  static constexpr auto fields() {
    return std::tuple{record_field("to_version", &StateRestored::to_version),
                      record_field("memento", &StateRestored::memento)};
  }
  // Members are compared in declaration order and the first mismatch ends the comparison, so
  // events with different versions never reach the larger memento.
  friend bool operator==(const StateRestored&, const StateRestored&) = default;
};

// The short form of a new subject. SubjectCreated carries the same two fields plus optional
// details, but it is a separate kind with its own tag, so code that follows new subjects has to
// handle both.
struct SubjectAdded {
  static constexpr std::string_view kTag = "subjectAdded";

  EntityId subject_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectAdded::subject_id),
                      record_field("name", &SubjectAdded::name)};
  }
  friend bool operator==(const SubjectAdded&, const SubjectAdded&) = default;
};

struct SubjectCreated {
  static constexpr std::string_view kTag = "subjectCreated";

  EntityId subject_id;
  std::string name;
  // An empty optional and an empty string are different values: std::nullopt and "" compare
  // unequal, so a missing code should not be replaced by "" when events are compared.
  std::optional<std::string> code;
  std::optional<SubjectColor> color;
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectCreated::subject_id),
                      record_field("name", &SubjectCreated::name),
                      record_field("code", &SubjectCreated::code),
                      record_field("color", &SubjectCreated::color),
                      record_field("department_id", &SubjectCreated::department_id)};
  }
  friend bool operator==(const SubjectCreated&, const SubjectCreated&) = default;
};

struct SubjectRenamed {
  static constexpr std::string_view kTag = "subjectRenamed";

  EntityId subject_id;
  std::string to;

  // The new name is stored under "to", as in SchoolRenamed, whereas ComplementaryActivityRenamed
  // stores it under "name".
  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectRenamed::subject_id),
                      record_field("to", &SubjectRenamed::to)};
  }
  friend bool operator==(const SubjectRenamed&, const SubjectRenamed&) = default;
};

struct SubjectCodeChanged {
  static constexpr std::string_view kTag = "subjectCodeChanged";

  EntityId subject_id;
  // Not optional, unlike the code in SubjectCreated, so the key must be present and this kind
  // cannot express the absence of a code.
  std::string code;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectCodeChanged::subject_id),
                      record_field("code", &SubjectCodeChanged::code)};
  }
  friend bool operator==(const SubjectCodeChanged&, const SubjectCodeChanged&) = default;
};

struct SubjectColorChanged {
  static constexpr std::string_view kTag = "subjectColorChanged";

  EntityId subject_id;
  // Required here although SubjectCreated may leave the color out: a change of color has to name
  // one.
  SubjectColor color;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectColorChanged::subject_id),
                      record_field("color", &SubjectColorChanged::color)};
  }
  friend bool operator==(const SubjectColorChanged&, const SubjectColorChanged&) = default;
};

struct SubjectDepartmentSet {
  static constexpr std::string_view kTag = "subjectDepartmentSet";

  EntityId subject_id;
  // One kind covers both cases: an id names the department, an empty optional means none. As a
  // missing key also reads as empty, a payload with only subject_id stands for no department.
  std::optional<EntityId> department_id;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectDepartmentSet::subject_id),
                      record_field("department_id", &SubjectDepartmentSet::department_id)};
  }
  friend bool operator==(const SubjectDepartmentSet&, const SubjectDepartmentSet&) = default;
};

// Only the id is kept, so code that needs the name or color of the removed subject has to take it
// from the state before this event.
struct SubjectRemoved {
  static constexpr std::string_view kTag = "subjectRemoved";

  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{record_field("subject_id", &SubjectRemoved::subject_id)};
  }
  friend bool operator==(const SubjectRemoved&, const SubjectRemoved&) = default;
};

// Has the same layout as SubjectAdded but is a type of its own. Both ids are plain EntityId
// values, so the kind and the key "activity_id" are what tell an activity from a subject.
struct ComplementaryActivityAdded {
  static constexpr std::string_view kTag = "complementaryActivityAdded";

  EntityId activity_id;
  std::string name;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityAdded::activity_id),
                      record_field("name", &ComplementaryActivityAdded::name)};
  }
  friend bool operator==(const ComplementaryActivityAdded&,
                         const ComplementaryActivityAdded&) = default;
};

// Gathers the starting settings of an activity in one event; the kinds below change them later,
// one setting or one related pair at a time.
struct ComplementaryActivityCreated {
  static constexpr std::string_view kTag = "complementaryActivityCreated";

  EntityId activity_id;
  std::string name;
  std::optional<std::string> code;
  std::optional<SubjectColor> color;
  // The initializers on the number and the flags give a default-initialized event definite values;
  // without them, comparing two such events would read indeterminate ones.
  std::int32_t weekly_hours = 0;
  bool all_teachers = false;
  std::vector<EntityId> teacher_ids;
  // A flag here, while ComplementaryActivitySchedulingSet carries a ComplementaryScheduling under
  // the key "scheduling". Code that applies both kinds has to bring the two forms together.
  bool together = false;
  bool counts_as_teaching_load = false;

  // Only code and color may be missing from a stored payload. A field added later has to be
  // optional too, or payloads written before it would lack a required key.
  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityCreated::activity_id),
                      record_field("name", &ComplementaryActivityCreated::name),
                      record_field("code", &ComplementaryActivityCreated::code),
                      record_field("color", &ComplementaryActivityCreated::color),
                      record_field("weekly_hours", &ComplementaryActivityCreated::weekly_hours),
                      record_field("all_teachers", &ComplementaryActivityCreated::all_teachers),
                      record_field("teacher_ids", &ComplementaryActivityCreated::teacher_ids),
                      record_field("together", &ComplementaryActivityCreated::together),
                      record_field("counts_as_teaching_load",
                                   &ComplementaryActivityCreated::counts_as_teaching_load)};
  }
  friend bool operator==(const ComplementaryActivityCreated&,
                         const ComplementaryActivityCreated&) = default;
};

struct ComplementaryActivityRenamed {
  static constexpr std::string_view kTag = "complementaryActivityRenamed";

  EntityId activity_id;
  std::string name;

  // The key is "name", not the "to" of SubjectRenamed, so the two renames cannot share one payload
  // reader by key.
  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityRenamed::activity_id),
                      record_field("name", &ComplementaryActivityRenamed::name)};
  }
  friend bool operator==(const ComplementaryActivityRenamed&,
                         const ComplementaryActivityRenamed&) = default;
};

struct ComplementaryActivityCodeChanged {
  static constexpr std::string_view kTag = "complementaryActivityCodeChanged";

  EntityId activity_id;
  // Required, as in SubjectCodeChanged, although the code is optional when the activity is
  // created.
  std::string code;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityCodeChanged::activity_id),
                      record_field("code", &ComplementaryActivityCodeChanged::code)};
  }
  friend bool operator==(const ComplementaryActivityCodeChanged&,
                         const ComplementaryActivityCodeChanged&) = default;
};

struct ComplementaryActivityColorChanged {
  static constexpr std::string_view kTag = "complementaryActivityColorChanged";

  EntityId activity_id;
  SubjectColor color;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityColorChanged::activity_id),
                      record_field("color", &ComplementaryActivityColorChanged::color)};
  }
  friend bool operator==(const ComplementaryActivityColorChanged&,
                         const ComplementaryActivityColorChanged&) = default;
};

// Holds a single number and no previous value, so reversing the change needs the earlier state.
struct ComplementaryActivityWeeklyHoursSet {
  static constexpr std::string_view kTag = "complementaryActivityWeeklyHoursSet";

  EntityId activity_id;
  std::int32_t weekly_hours = 0;

  static constexpr auto fields() {
    return std::tuple{
        record_field("activity_id", &ComplementaryActivityWeeklyHoursSet::activity_id),
        record_field("weekly_hours", &ComplementaryActivityWeeklyHoursSet::weekly_hours)};
  }
  friend bool operator==(const ComplementaryActivityWeeklyHoursSet&,
                         const ComplementaryActivityWeeklyHoursSet&) = default;
};

struct ComplementaryActivityParticipantsSet {
  static constexpr std::string_view kTag = "complementaryActivityParticipantsSet";

  EntityId activity_id;
  // The flag and the list are stored side by side and neither is derived from the other. Equality
  // looks at both: true with an empty list differs from true with one id listed.
  bool all_teachers = false;
  // Vectors compare by position, so the same teachers in another order make an unequal event: [a,
  // b] is not [b, a]. Repeated ids are kept as well.
  std::vector<EntityId> teacher_ids;

  static constexpr auto fields() {
    return std::tuple{
        record_field("activity_id", &ComplementaryActivityParticipantsSet::activity_id),
        record_field("all_teachers", &ComplementaryActivityParticipantsSet::all_teachers),
        record_field("teacher_ids", &ComplementaryActivityParticipantsSet::teacher_ids)};
  }
  friend bool operator==(const ComplementaryActivityParticipantsSet&,
                         const ComplementaryActivityParticipantsSet&) = default;
};

struct ComplementaryActivitySchedulingSet {
  static constexpr std::string_view kTag = "complementaryActivitySchedulingSet";

  EntityId activity_id;
  // This default serves events built in code. It does not make the stored key optional, because
  // the member is not a std::optional.
  ComplementaryScheduling scheduling = ComplementaryScheduling::Independent;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivitySchedulingSet::activity_id),
                      record_field("scheduling", &ComplementaryActivitySchedulingSet::scheduling)};
  }
  friend bool operator==(const ComplementaryActivitySchedulingSet&,
                         const ComplementaryActivitySchedulingSet&) = default;
};

struct ComplementaryActivityCountsAsTeachingLoadSet {
  static constexpr std::string_view kTag = "complementaryActivityCountsAsTeachingLoadSet";

  EntityId activity_id;
  bool counts_as_teaching_load = false;

  // Uses the same key as ComplementaryActivityCreated, so the setting is spelled alike in both
  // payloads.
  static constexpr auto fields() {
    return std::tuple{
        record_field("activity_id", &ComplementaryActivityCountsAsTeachingLoadSet::activity_id),
        record_field("counts_as_teaching_load",
                     &ComplementaryActivityCountsAsTeachingLoadSet::counts_as_teaching_load)};
  }
  friend bool operator==(const ComplementaryActivityCountsAsTeachingLoadSet&,
                         const ComplementaryActivityCountsAsTeachingLoadSet&) = default;
};

// The last kind of this group, at index 19, with TeacherAdded next at 20. Inserting a kind earlier
// in the list shifts these indexes but leaves the tags unchanged.
struct ComplementaryActivityRemoved {
  static constexpr std::string_view kTag = "complementaryActivityRemoved";

  EntityId activity_id;

  static constexpr auto fields() {
    return std::tuple{record_field("activity_id", &ComplementaryActivityRemoved::activity_id)};
  }
  friend bool operator==(const ComplementaryActivityRemoved&,
                         const ComplementaryActivityRemoved&) = default;
};

}  // namespace tessaryn::domain
