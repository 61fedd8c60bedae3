/*
 * Describes changes to class groups, their requirements, teachers and rooms as plain data, with no
 * behaviour or checks of its own. Generic code can handle a change by taking kTag to name the kind
 * and walking the tuple from fields(), which pairs a stored key with a pointer to the member; both
 * are static, so no object is needed to read them. The defaulted operator== works from the
 * declared members instead. A new member therefore joins the comparison by itself, but reaches the
 * field list only when it is added to fields() too.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

// Class groups, their weekly requirements and teachers, and rooms.
//
// Each kind of school change is a plain struct: its stored camelCase tag (kTag) and its
// payload fields with their stored snake_case keys in stored order (fields()). A field of
// optional type may be null or absent in a stored payload; every other field is required.
// school_event.hpp lists the kinds in their stored order.

struct ClassGroupAdded {
  // The tag is a literal of its own: renaming the struct leaves stored data readable, while
  // changing this text would stop earlier payloads from matching the kind.
  static constexpr std::string_view kTag = "classGroupAdded";

  EntityId class_group_id;
  std::string name;
  // The 0 gives a new object a defined value. It is no fallback for a stored payload, where the
  // field is required.
  std::int32_t number_of_students = 0;

  // The keys are literals beside member pointers, so a member can be renamed as long as its key
  // stays. Swapping entries would change the stored order.
  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupAdded::class_group_id),
                      record_field("name", &ClassGroupAdded::name),
                      record_field("number_of_students", &ClassGroupAdded::number_of_students)};
  }
  friend bool operator==(const ClassGroupAdded&, const ClassGroupAdded&) = default;
};

// Holds the new name only, under "to" and not "name" as in ClassGroupAdded. The previous name has
// to come from earlier state.
struct ClassGroupRenamed {
  static constexpr std::string_view kTag = "classGroupRenamed";

  EntityId class_group_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupRenamed::class_group_id),
                      record_field("to", &ClassGroupRenamed::to)};
  }
  friend bool operator==(const ClassGroupRenamed&, const ClassGroupRenamed&) = default;
};

// Uses the same key for the count as ClassGroupAdded. The type is signed, and the struct itself
// accepts zero or a negative number as it is.
struct ClassGroupSizeSet {
  static constexpr std::string_view kTag = "classGroupSizeSet";

  EntityId class_group_id;
  std::int32_t number_of_students = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSizeSet::class_group_id),
                      record_field("number_of_students", &ClassGroupSizeSet::number_of_students)};
  }
  friend bool operator==(const ClassGroupSizeSet&, const ClassGroupSizeSet&) = default;
};

// The one kind in this header with a field that may be null.
struct ClassGroupPreferredRoomSet {
  static constexpr std::string_view kTag = "classGroupPreferredRoomSet";

  EntityId class_group_id;
  // Empty means that no room is named. Two such changes are equal when both are empty or both hold
  // equal ids; an empty one never equals one with an id.
  std::optional<EntityId> room_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupPreferredRoomSet::class_group_id),
                      record_field("room_id", &ClassGroupPreferredRoomSet::room_id)};
  }
  friend bool operator==(const ClassGroupPreferredRoomSet&,
                         const ClassGroupPreferredRoomSet&) = default;
};

// Names the group by id alone; its requirements and teachers are not listed in the payload.
struct ClassGroupRemoved {
  static constexpr std::string_view kTag = "classGroupRemoved";

  EntityId class_group_id;

  static constexpr auto fields() {
    // With one argument, std::tuple deduces a one-element tuple only if that argument is not
    // itself a tuple or a pair, so the return type of record_field matters here.
    return std::tuple{record_field("class_group_id", &ClassGroupRemoved::class_group_id)};
  }
  friend bool operator==(const ClassGroupRemoved&, const ClassGroupRemoved&) = default;
};

// A requirement has no id of its own: class group and subject identify it together, and the kinds
// that remove it or set its block pattern use the same pair.
struct WeeklySubjectRequirementAssigned {
  static constexpr std::string_view kTag = "weeklySubjectRequirementAssigned";

  EntityId class_group_id;
  EntityId subject_id;
  std::int32_t weekly_slots = 0;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &WeeklySubjectRequirementAssigned::class_group_id),
        record_field("subject_id", &WeeklySubjectRequirementAssigned::subject_id),
        record_field("weekly_slots", &WeeklySubjectRequirementAssigned::weekly_slots)};
  }
  friend bool operator==(const WeeklySubjectRequirementAssigned&,
                         const WeeklySubjectRequirementAssigned&) = default;
};

// Leaves out the weekly slots. The pair is enough to name the requirement, and code that needs the
// removed number must take it from earlier state.
struct WeeklySubjectRequirementRemoved {
  static constexpr std::string_view kTag = "weeklySubjectRequirementRemoved";

  EntityId class_group_id;
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &WeeklySubjectRequirementRemoved::class_group_id),
        record_field("subject_id", &WeeklySubjectRequirementRemoved::subject_id)};
  }
  friend bool operator==(const WeeklySubjectRequirementRemoved&,
                         const WeeklySubjectRequirementRemoved&) = default;
};

struct SubjectRequirementBlockPatternSet {
  static constexpr std::string_view kTag = "subjectRequirementBlockPatternSet";

  EntityId class_group_id;
  EntityId subject_id;
  // A class type and not a plain number or id: it needs an equality operator of its own, or the
  // defaulted comparison below would be deleted.
  BlockPattern block_pattern;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &SubjectRequirementBlockPatternSet::class_group_id),
        record_field("subject_id", &SubjectRequirementBlockPatternSet::subject_id),
        record_field("block_pattern", &SubjectRequirementBlockPatternSet::block_pattern)};
  }
  friend bool operator==(const SubjectRequirementBlockPatternSet&,
                         const SubjectRequirementBlockPatternSet&) = default;
};

// Names no class group, so the payload cannot narrow down what is cleared. Without members, two
// objects of this kind are always equal.
struct ClassAssignmentsCleared {
  static constexpr std::string_view kTag = "classAssignmentsCleared";
  // The one unit kind: no payload record at all.
  static constexpr bool kUnit = true;

  // An empty tuple alone could also mean a record without fields; kUnit tells the two apart.
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const ClassAssignmentsCleared&, const ClassAssignmentsCleared&) = default;
};

// One source and a list of targets in a single change. An empty list, a repeated target or the
// source among its own targets can all be represented here.
struct ClassGroupAssignmentsCopied {
  static constexpr std::string_view kTag = "classGroupAssignmentsCopied";

  EntityId from_class_group_id;
  // Equality follows the order of the list: targets {A, B} and {B, A} make two different changes.
  std::vector<EntityId> to_class_group_ids;

  static constexpr auto fields() {
    return std::tuple{
        record_field("from_class_group_id", &ClassGroupAssignmentsCopied::from_class_group_id),
        record_field("to_class_group_ids", &ClassGroupAssignmentsCopied::to_class_group_ids)};
  }
  friend bool operator==(const ClassGroupAssignmentsCopied&,
                         const ClassGroupAssignmentsCopied&) = default;
};

// Carries no earlier teacher, so whether the assignment replaces someone cannot be read from the
// payload.
struct TeacherAssignedToClassGroup {
  static constexpr std::string_view kTag = "teacherAssignedToClassGroup";

  EntityId class_group_id;
  EntityId subject_id;
  EntityId teacher_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &TeacherAssignedToClassGroup::class_group_id),
                      record_field("subject_id", &TeacherAssignedToClassGroup::subject_id),
                      record_field("teacher_id", &TeacherAssignedToClassGroup::teacher_id)};
  }
  friend bool operator==(const TeacherAssignedToClassGroup&,
                         const TeacherAssignedToClassGroup&) = default;
};

// Names the teacher but no subject, so the payload cannot limit the removal to one subject.
struct TeacherRemovedFromClassGroup {
  static constexpr std::string_view kTag = "teacherRemovedFromClassGroup";

  EntityId class_group_id;
  EntityId teacher_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &TeacherRemovedFromClassGroup::class_group_id),
                      record_field("teacher_id", &TeacherRemovedFromClassGroup::teacher_id)};
  }
  friend bool operator==(const TeacherRemovedFromClassGroup&,
                         const TeacherRemovedFromClassGroup&) = default;
};

// The counterpart of the kind above: it names the subject and leaves out the teacher.
struct TeacherRemovedFromClassGroupSubject {
  static constexpr std::string_view kTag = "teacherRemovedFromClassGroupSubject";

  EntityId class_group_id;
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &TeacherRemovedFromClassGroupSubject::class_group_id),
        record_field("subject_id", &TeacherRemovedFromClassGroupSubject::subject_id)};
  }
  friend bool operator==(const TeacherRemovedFromClassGroupSubject&,
                         const TeacherRemovedFromClassGroupSubject&) = default;
};

// Shaped like TeacherAssignedToClassGroup, but the third id is stored as "co_teacher_id", so
// neither payload can be read as the other.
struct CoTeacherAssignedToClassGroup {
  static constexpr std::string_view kTag = "coTeacherAssignedToClassGroup";

  EntityId class_group_id;
  EntityId subject_id;
  EntityId co_teacher_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &CoTeacherAssignedToClassGroup::class_group_id),
        record_field("subject_id", &CoTeacherAssignedToClassGroup::subject_id),
        record_field("co_teacher_id", &CoTeacherAssignedToClassGroup::co_teacher_id)};
  }
  friend bool operator==(const CoTeacherAssignedToClassGroup&,
                         const CoTeacherAssignedToClassGroup&) = default;
};

// Does not say which co-teacher is meant. Its keys are the same as those of
// TeacherRemovedFromClassGroupSubject and WeeklySubjectRequirementRemoved, so the tag alone tells
// the three apart.
struct CoTeacherRemovedFromClassGroup {
  static constexpr std::string_view kTag = "coTeacherRemovedFromClassGroup";

  EntityId class_group_id;
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("class_group_id", &CoTeacherRemovedFromClassGroup::class_group_id),
        record_field("subject_id", &CoTeacherRemovedFromClassGroup::subject_id)};
  }
  friend bool operator==(const CoTeacherRemovedFromClassGroup&,
                         const CoTeacherRemovedFromClassGroup&) = default;
};

struct RoomAdded {
  static constexpr std::string_view kTag = "roomAdded";

  EntityId room_id;
  std::string name;
  std::int32_t capacity = 0;
  // Required like the other fields: a room without subjects is stored with an empty list, not by
  // leaving the key out.
  std::vector<EntityId> subject_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomAdded::room_id),
                      record_field("name", &RoomAdded::name),
                      record_field("capacity", &RoomAdded::capacity),
                      record_field("subject_ids", &RoomAdded::subject_ids)};
  }
  friend bool operator==(const RoomAdded&, const RoomAdded&) = default;
};

// The same shape as ClassGroupRenamed, with the room's id in place of the group's.
struct RoomRenamed {
  static constexpr std::string_view kTag = "roomRenamed";

  EntityId room_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomRenamed::room_id),
                      record_field("to", &RoomRenamed::to)};
  }
  friend bool operator==(const RoomRenamed&, const RoomRenamed&) = default;
};

// Shares the "capacity" key with RoomAdded, and likewise puts no lower bound on the number.
struct RoomCapacitySet {
  static constexpr std::string_view kTag = "roomCapacitySet";

  EntityId room_id;
  std::int32_t capacity = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomCapacitySet::room_id),
                      record_field("capacity", &RoomCapacitySet::capacity)};
  }
  friend bool operator==(const RoomCapacitySet&, const RoomCapacitySet&) = default;
};

// The list has no marks for added or dropped subjects, so a reader cannot tell from the payload
// what differs from before. As with any vector, the order counts in comparisons.
struct RoomSubjectsSet {
  static constexpr std::string_view kTag = "roomSubjectsSet";

  EntityId room_id;
  std::vector<EntityId> subject_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomSubjectsSet::room_id),
                      record_field("subject_ids", &RoomSubjectsSet::subject_ids)};
  }
  friend bool operator==(const RoomSubjectsSet&, const RoomSubjectsSet&) = default;
};

// Class groups may still name this id as their preferred room; the payload does not list them.
struct RoomRemoved {
  static constexpr std::string_view kTag = "roomRemoved";

  EntityId room_id;

  static constexpr auto fields() {
    return std::tuple{record_field("room_id", &RoomRemoved::room_id)};
  }
  friend bool operator==(const RoomRemoved&, const RoomRemoved&) = default;
};

}  // namespace tessaryn::domain
