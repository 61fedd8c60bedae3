#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

struct Room {
  EntityId id;
  std::string name;
  std::int32_t capacity = 0;
  // The subjects the room is reserved for; empty: it serves any subject.
  std::set<EntityId> subject_ids;

  friend bool operator==(const Room&, const Room&) = default;
};

}  // namespace tessaryn::domain
