/*
 * Defines the plain records that the optimizer reads in place of the school's own objects. Records
 * refer to teachers, subjects, groups, rooms and blocks by id, but carry time slots by value, so
 * two slots match when their fields are equal. `OptimizerInput` gathers the records in separate
 * lists, and nothing in these types checks that an id used in one list exists in another.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/class_group.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "optimizer/src/input/input_slot.hpp"

namespace tessaryn::optimizer {

using domain::EntityId;

struct InputTeacher {
  std::string full_name;
  EntityId id;
  // Keyed by turn id, the same kind of id that a slot may carry in `turn_id`.
  std::map<EntityId, std::int32_t> on_call_by_turn;
  std::optional<EntityId> department_id;
};

struct InputSubject {
  std::string name;
  EntityId id;
  std::optional<EntityId> department_id;
  domain::SubjectColor color;
};

struct InputClassGroup {
  std::string name;
  std::vector<domain::WeeklySubjectRequirement> weekly_subject_requirements;
  EntityId id;
  std::int32_t number_of_students = 0;
  // Empty when the group has no preferred room.
  std::optional<EntityId> preferred_room_id;
};

struct InputRoom {
  std::string name;
  // Empty for a room open to every subject; only tested for membership and emptiness.
  std::unordered_set<EntityId> subject_ids;
  EntityId id;
  std::int32_t capacity = 0;
};

struct InputComplementaryActivity {
  std::string name;
  // Holds explicit ids only. `build_optimizer_input` has already replaced "all teachers" with the
  // full list, so an empty list means no participants and not everyone.
  std::vector<EntityId> teacher_ids;
  EntityId id;
  std::int32_t weekly_hours = 0;
  domain::ComplementaryScheduling scheduling = domain::ComplementaryScheduling::Independent;
  bool counts_as_teaching_load = false;
};

struct InputElectiveBlock {
  std::string name;
  std::vector<domain::ElectiveSubjectAssignment> subject_assignments;
  domain::BlockPattern block_pattern;
  // The ids of the class groups that take part, held as a set, so they have no order.
  std::unordered_set<EntityId> participant_ids;
  EntityId id;
  std::int32_t weekly_slots = 0;
};

struct InputSimultaneousGroup {
  std::string name;
  // `build_optimizer_input` adds a group only with two or more members, each found in the school.
  std::vector<domain::SimultaneousMember> members;
  EntityId id;
};

// An ordered pair: swapping `before` and `after` changes the meaning, unlike the members of a
// simultaneous group.
struct InputFollowsGroup {
  std::string name;
  EntityId id;
  domain::FollowsMember before;
  domain::FollowsMember after;
  bool allow_break = false;
};

// Ties a teacher to a slot by the slot's value. Two schedule slots with the same six fields can't
// be told apart here.
struct InputSlotAvoidance {
  InputSlot slot;
  EntityId teacher_id;
  domain::TeacherSlotAvoidanceLevel level = domain::TeacherSlotAvoidanceLevel::Soft;
};

struct InputSlotBlock {
  InputSlot slot;
  EntityId class_group_id;
};

// A pinned lesson of a class group's requirement, or a pinned elective-block session.
struct InputPin {
  struct Session {
    InputSlot slot;
    EntityId class_group_id;
    EntityId subject_id;
    friend bool operator==(const Session&, const Session&) = default;
  };
  struct ElectiveBlockSlot {
    InputSlot slot;
    EntityId elective_block_id;
    friend bool operator==(const ElectiveBlockSlot&, const ElectiveBlockSlot&) = default;
  };

  // Holds one of the two kinds at a time, so when `as_session` returns null,
  // `as_elective_block_slot` doesn't.
  std::variant<Session, ElectiveBlockSlot> value;

  const InputSlot& slot() const {
    // The written return type matters: without it the lambda would return a copy, and `slot` would
    // hand out a reference to a temporary. The reference is valid as long as the pin lives and
    // isn't reassigned.
    return std::visit([](const auto& pin) -> const InputSlot& { return pin.slot; }, value);
  }
  // Null when the pin holds an elective-block slot, so callers test the pointer to learn the kind.
  const Session* as_session() const { return std::get_if<Session>(&value); }
  const ElectiveBlockSlot* as_elective_block_slot() const {
    return std::get_if<ElectiveBlockSlot>(&value);
  }

  friend bool operator==(const InputPin&, const InputPin&) = default;
};

// The plain-data copy of a school that the optimizer works on. Owns every value it holds.
// `time_slots` has no particular order: readers that need time order sort for themselves.
struct OptimizerInput {
  std::vector<InputSlot> time_slots;
  std::vector<InputTeacher> teachers;
  std::vector<InputSubject> subjects;
  std::vector<InputClassGroup> class_groups;
  std::vector<InputRoom> rooms;
  std::vector<InputComplementaryActivity> complementary_activities;
  std::vector<InputElectiveBlock> elective_blocks;
  std::vector<InputSimultaneousGroup> simultaneous_groups;
  std::vector<InputFollowsGroup> follows_groups;
  std::vector<InputSlotAvoidance> teacher_slot_avoidances;
  std::vector<InputSlotBlock> class_group_slot_blocks;
  std::vector<InputPin> roster_pins;
  // A single value for the whole school, copied over last and unchanged by
  // `build_optimizer_input`.
  domain::RosteringObjectives rostering_objectives;
};

}  // namespace tessaryn::optimizer
