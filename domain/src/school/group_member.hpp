#pragma once

#include <compare>
#include <variant>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// A lesson that a simultaneous or follows group refers to: the weekly requirement of a subject
// in a class group, or an elective block. Two members are equal when they are the same variant
// with the same ids.
struct GroupMember {
  struct Requirement {
    EntityId class_group_id;
    EntityId subject_id;
    friend auto operator<=>(const Requirement&, const Requirement&) = default;
  };
  struct ElectiveBlock {
    EntityId block_id;
    friend auto operator<=>(const ElectiveBlock&, const ElectiveBlock&) = default;
  };

  std::variant<Requirement, ElectiveBlock> value;

  static GroupMember requirement(const EntityId& class_group_id, const EntityId& subject_id) {
    return {Requirement{class_group_id, subject_id}};
  }
  static GroupMember elective_block(const EntityId& block_id) { return {ElectiveBlock{block_id}}; }

  const Requirement* as_requirement() const { return std::get_if<Requirement>(&value); }
  const ElectiveBlock* as_elective_block() const { return std::get_if<ElectiveBlock>(&value); }

  friend auto operator<=>(const GroupMember&, const GroupMember&) = default;
  friend bool operator==(const GroupMember&, const GroupMember&) = default;
};

using SimultaneousMember = GroupMember;
using FollowsMember = GroupMember;

}  // namespace tessaryn::domain
