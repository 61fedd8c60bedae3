#pragma once

#include <compare>
#include <variant>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// A lesson fixed to a time slot before the optimizer runs. Every Session pin orders before
// every ElectiveBlockSlot pin; within a variant by its ids in field order.
struct RosterPin {
  struct Session {
    EntityId class_group_id;
    EntityId subject_id;
    EntityId time_slot_id;
    friend auto operator<=>(const Session&, const Session&) = default;
  };
  struct ElectiveBlockSlot {
    EntityId elective_block_id;
    EntityId time_slot_id;
    friend auto operator<=>(const ElectiveBlockSlot&, const ElectiveBlockSlot&) = default;
  };

  std::variant<Session, ElectiveBlockSlot> value;

  static RosterPin session(const EntityId& class_group_id, const EntityId& subject_id,
                           const EntityId& time_slot_id) {
    return {Session{class_group_id, subject_id, time_slot_id}};
  }
  static RosterPin elective_block_slot(const EntityId& elective_block_id,
                                       const EntityId& time_slot_id) {
    return {ElectiveBlockSlot{elective_block_id, time_slot_id}};
  }

  const Session* as_session() const { return std::get_if<Session>(&value); }
  const ElectiveBlockSlot* as_elective_block_slot() const {
    return std::get_if<ElectiveBlockSlot>(&value);
  }
  const EntityId& time_slot_id() const {
    return std::visit([](const auto& pin) -> const EntityId& { return pin.time_slot_id; }, value);
  }

  friend auto operator<=>(const RosterPin&, const RosterPin&) = default;
  friend bool operator==(const RosterPin&, const RosterPin&) = default;
};

}  // namespace tessaryn::domain
