/*
 * Defines plain data records for changes to elective blocks, simultaneous groups and follows
 * groups, with no logic for carrying them out. A record pairs a text tag with a static list of
 * keys and member pointers, so generic code can walk its payload without naming the concrete type.
 * Applying a record is the job of the matching change overload in school_apply.cpp, which hands
 * the values to a School method and returns its DomainResult. The records share no state and check
 * nothing themselves: an unknown id or an odd number can be held, compared and passed on like any
 * other value.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

// Elective blocks, simultaneous groups and follows groups.
//
// Each kind of school change is a plain struct: its stored camelCase tag (kTag) and its
// payload fields with their stored snake_case keys in stored order (fields()). A field of
// optional type may be null or absent in a stored payload; every other field is required.
// school_event.hpp lists the kinds in their stored order.

struct ElectiveBlockAdded {
  // The tag identifies stored payloads. Changing its text cuts existing payloads off from this
  // type, while the C++ struct can be renamed freely.
  static constexpr std::string_view kTag = "electiveBlockAdded";

  EntityId block_id;
  std::string name;
  std::vector<ElectiveSubjectAssignment> subject_assignments;
  // Kept as a list here but turned into a std::set when applied, so order and repeats have no
  // effect on the block: g2, g1, g2 arrives at School as the two ids g1 and g2.
  std::vector<EntityId> participating_class_group_ids;
  // The 0 only gives a defined value to a record built in code without this field; it is no
  // fallback for a payload that lacks the key.
  std::int32_t weekly_slots_required = 0;

  // The tuple holds keys and pointers to members, not values, so it is built without an instance
  // and each pointer is applied to a record later. Nothing ties it to the declarations above: a
  // new member compiles without an entry here but is then missing from the listed payload.
  static constexpr auto fields() {
    return std::tuple{
        record_field("block_id", &ElectiveBlockAdded::block_id),
        record_field("name", &ElectiveBlockAdded::name),
        record_field("subject_assignments", &ElectiveBlockAdded::subject_assignments),
        record_field("participating_class_group_ids",
                     &ElectiveBlockAdded::participating_class_group_ids),
        record_field("weekly_slots_required", &ElectiveBlockAdded::weekly_slots_required)};
  }
  // Compares all data members, listed in fields() or not. Vectors compare in order, so two records
  // with the same participants in a different order are unequal even though applying them gives
  // School the same set.
  friend bool operator==(const ElectiveBlockAdded&, const ElectiveBlockAdded&) = default;
};

struct ElectiveBlockRenamed {
  static constexpr std::string_view kTag = "electiveBlockRenamed";

  EntityId block_id;
  // Only the new name is carried, so the record alone is not enough to undo the rename.
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockRenamed::block_id),
                      record_field("to", &ElectiveBlockRenamed::to)};
  }
  friend bool operator==(const ElectiveBlockRenamed&, const ElectiveBlockRenamed&) = default;
};

struct ElectiveBlockSubjectsSet {
  static constexpr std::string_view kTag = "electiveBlockSubjectsSet";

  EntityId block_id;
  // One complete list with no marker for adding or dropping a single subject; a change to one
  // assignment has to carry the others along.
  std::vector<ElectiveSubjectAssignment> subject_assignments;

  static constexpr auto fields() {
    return std::tuple{
        record_field("block_id", &ElectiveBlockSubjectsSet::block_id),
        record_field("subject_assignments", &ElectiveBlockSubjectsSet::subject_assignments)};
  }
  friend bool operator==(const ElectiveBlockSubjectsSet&,
                         const ElectiveBlockSubjectsSet&) = default;
};

struct ElectiveBlockParticipantsSet {
  static constexpr std::string_view kTag = "electiveBlockParticipantsSet";

  EntityId block_id;
  // Goes through the same list-to-set conversion as in ElectiveBlockAdded. An empty list becomes
  // an empty set and is still handed to School, which decides whether to accept it.
  std::vector<EntityId> participating_class_group_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockParticipantsSet::block_id),
                      record_field("participating_class_group_ids",
                                   &ElectiveBlockParticipantsSet::participating_class_group_ids)};
  }
  friend bool operator==(const ElectiveBlockParticipantsSet&,
                         const ElectiveBlockParticipantsSet&) = default;
};

struct ElectiveBlockWeeklySlotsSet {
  static constexpr std::string_view kTag = "electiveBlockWeeklySlotsSet";

  EntityId block_id;
  // The stored key is weekly_slots here but weekly_slots_required in ElectiveBlockAdded. They
  // belong to different payloads, so aligning the two spellings would change stored data.
  std::int32_t weekly_slots = 0;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockWeeklySlotsSet::block_id),
                      record_field("weekly_slots", &ElectiveBlockWeeklySlotsSet::weekly_slots)};
  }
  friend bool operator==(const ElectiveBlockWeeklySlotsSet&,
                         const ElectiveBlockWeeklySlotsSet&) = default;
};

struct ElectiveBlockBlockPatternSet {
  static constexpr std::string_view kTag = "electiveBlockBlockPatternSet";

  EntityId block_id;
  // ElectiveBlockAdded has no pattern field, so a pattern for a new block travels in this separate
  // event, which has to come after the one that introduces the block id.
  BlockPattern block_pattern;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockBlockPatternSet::block_id),
                      record_field("block_pattern", &ElectiveBlockBlockPatternSet::block_pattern)};
  }
  friend bool operator==(const ElectiveBlockBlockPatternSet&,
                         const ElectiveBlockBlockPatternSet&) = default;
};

struct ElectiveBlockSubjectTeacherSet {
  static constexpr std::string_view kTag = "electiveBlockSubjectTeacherSet";

  EntityId block_id;
  EntityId subject_id;
  // The one optional field in these records. An empty value is passed to School as it is, so this
  // kind can also record that no teacher is named.
  std::optional<EntityId> teacher_id;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockSubjectTeacherSet::block_id),
                      record_field("subject_id", &ElectiveBlockSubjectTeacherSet::subject_id),
                      record_field("teacher_id", &ElectiveBlockSubjectTeacherSet::teacher_id)};
  }
  friend bool operator==(const ElectiveBlockSubjectTeacherSet&,
                         const ElectiveBlockSubjectTeacherSet&) = default;
};

struct ElectiveSubjectCoTeacherAssigned {
  static constexpr std::string_view kTag = "electiveSubjectCoTeacherAssigned";

  EntityId block_id;
  EntityId subject_id;
  // Required, unlike teacher_id above: taking a co-teacher away has its own kind,
  // ElectiveSubjectCoTeacherRemoved, instead of an empty id here.
  EntityId co_teacher_id;

  static constexpr auto fields() {
    return std::tuple{
        record_field("block_id", &ElectiveSubjectCoTeacherAssigned::block_id),
        record_field("subject_id", &ElectiveSubjectCoTeacherAssigned::subject_id),
        record_field("co_teacher_id", &ElectiveSubjectCoTeacherAssigned::co_teacher_id)};
  }
  friend bool operator==(const ElectiveSubjectCoTeacherAssigned&,
                         const ElectiveSubjectCoTeacherAssigned&) = default;
};

struct ElectiveSubjectCoTeacherRemoved {
  static constexpr std::string_view kTag = "electiveSubjectCoTeacherRemoved";

  EntityId block_id;
  // Block and subject together locate the co-teacher to remove; the record does not say who that
  // was.
  EntityId subject_id;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveSubjectCoTeacherRemoved::block_id),
                      record_field("subject_id", &ElectiveSubjectCoTeacherRemoved::subject_id)};
  }
  friend bool operator==(const ElectiveSubjectCoTeacherRemoved&,
                         const ElectiveSubjectCoTeacherRemoved&) = default;
};

struct ElectiveBlockRemoved {
  static constexpr std::string_view kTag = "electiveBlockRemoved";

  // The id is the whole payload, so the removed block's name, subjects and participants cannot be
  // recovered from this record.
  EntityId block_id;

  static constexpr auto fields() {
    return std::tuple{record_field("block_id", &ElectiveBlockRemoved::block_id)};
  }
  friend bool operator==(const ElectiveBlockRemoved&, const ElectiveBlockRemoved&) = default;
};

struct SimultaneousGroupAdded {
  static constexpr std::string_view kTag = "simultaneousGroupAdded";

  EntityId group_id;
  std::string name;
  // Passed to School as a list, with no conversion to a set, so order and repeats do reach it,
  // unlike the participants of an elective block.
  std::vector<SimultaneousMember> members;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupAdded::group_id),
                      record_field("name", &SimultaneousGroupAdded::name),
                      record_field("members", &SimultaneousGroupAdded::members)};
  }
  friend bool operator==(const SimultaneousGroupAdded&, const SimultaneousGroupAdded&) = default;
};

struct SimultaneousGroupRenamed {
  static constexpr std::string_view kTag = "simultaneousGroupRenamed";

  EntityId group_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupRenamed::group_id),
                      record_field("to", &SimultaneousGroupRenamed::to)};
  }
  friend bool operator==(const SimultaneousGroupRenamed&,
                         const SimultaneousGroupRenamed&) = default;
};

struct SimultaneousGroupMembersSet {
  static constexpr std::string_view kTag = "simultaneousGroupMembersSet";

  EntityId group_id;
  std::vector<SimultaneousMember> members;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupMembersSet::group_id),
                      record_field("members", &SimultaneousGroupMembersSet::members)};
  }
  friend bool operator==(const SimultaneousGroupMembersSet&,
                         const SimultaneousGroupMembersSet&) = default;
};

struct SimultaneousGroupPatternSet {
  static constexpr std::string_view kTag = "simultaneousGroupPatternSet";

  EntityId group_id;
  // Applying this kind works on a copy of the school, in replay as well, so a refused pattern
  // leaves no group member half changed.
  BlockPattern block_pattern;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupPatternSet::group_id),
                      record_field("block_pattern", &SimultaneousGroupPatternSet::block_pattern)};
  }
  friend bool operator==(const SimultaneousGroupPatternSet&,
                         const SimultaneousGroupPatternSet&) = default;
};

struct SimultaneousGroupRemoved {
  static constexpr std::string_view kTag = "simultaneousGroupRemoved";

  EntityId group_id;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &SimultaneousGroupRemoved::group_id)};
  }
  friend bool operator==(const SimultaneousGroupRemoved&,
                         const SimultaneousGroupRemoved&) = default;
};

struct FollowsGroupAdded {
  static constexpr std::string_view kTag = "followsGroupAdded";

  EntityId group_id;
  std::string name;
  // `before` and `after` have the same type, so swapping them, here or in fields(), still compiles
  // and silently reverses the order the group describes.
  FollowsMember before;
  FollowsMember after;
  bool allow_break = false;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupAdded::group_id),
                      record_field("name", &FollowsGroupAdded::name),
                      record_field("before", &FollowsGroupAdded::before),
                      record_field("after", &FollowsGroupAdded::after),
                      record_field("allow_break", &FollowsGroupAdded::allow_break)};
  }
  friend bool operator==(const FollowsGroupAdded&, const FollowsGroupAdded&) = default;
};

struct FollowsGroupRenamed {
  static constexpr std::string_view kTag = "followsGroupRenamed";

  EntityId group_id;
  std::string to;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupRenamed::group_id),
                      record_field("to", &FollowsGroupRenamed::to)};
  }
  friend bool operator==(const FollowsGroupRenamed&, const FollowsGroupRenamed&) = default;
};

struct FollowsGroupMembersSet {
  static constexpr std::string_view kTag = "followsGroupMembersSet";

  EntityId group_id;
  // Both sides travel together: to replace only `after`, the record must repeat the current
  // `before`.
  FollowsMember before;
  FollowsMember after;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupMembersSet::group_id),
                      record_field("before", &FollowsGroupMembersSet::before),
                      record_field("after", &FollowsGroupMembersSet::after)};
  }
  friend bool operator==(const FollowsGroupMembersSet&, const FollowsGroupMembersSet&) = default;
};

struct FollowsGroupAllowBreakSet {
  static constexpr std::string_view kTag = "followsGroupAllowBreakSet";

  EntityId group_id;
  // Uses the same key as in FollowsGroupAdded, so the flag is stored under one name whether it is
  // set at creation or later.
  bool allow_break = false;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupAllowBreakSet::group_id),
                      record_field("allow_break", &FollowsGroupAllowBreakSet::allow_break)};
  }
  friend bool operator==(const FollowsGroupAllowBreakSet&,
                         const FollowsGroupAllowBreakSet&) = default;
};

struct FollowsGroupRemoved {
  // The payload has the same shape as that of SimultaneousGroupRemoved, a lone group_id, so only
  // the tag tells the two apart. The same holds for the two renamed kinds.
  static constexpr std::string_view kTag = "followsGroupRemoved";

  EntityId group_id;

  static constexpr auto fields() {
    return std::tuple{record_field("group_id", &FollowsGroupRemoved::group_id)};
  }
  friend bool operator==(const FollowsGroupRemoved&, const FollowsGroupRemoved&) = default;
};

}  // namespace tessaryn::domain
