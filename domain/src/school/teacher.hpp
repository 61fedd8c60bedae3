#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

struct Teacher {
  EntityId id;
  // The identity-card number, stored trimmed.
  std::string id_card;
  std::string full_name;
  std::optional<EntityId> department_id;
  // On-call duties per week in each turn (turn id -> count).
  std::map<EntityId, std::int32_t> on_call_by_turn;

  // The weekly on-call total: the sum of the counts per turn, wrapping in 32 bits.
  std::int32_t weekly_on_call() const;

  friend bool operator==(const Teacher&, const Teacher&) = default;
};

}  // namespace tessaryn::domain
