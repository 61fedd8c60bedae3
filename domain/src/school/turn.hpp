#pragma once

#include <cstdint>
#include <string>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

struct Turn {
  EntityId id;
  std::string name;
  // Its place in the list of turns.
  std::int32_t position = 0;

  friend bool operator==(const Turn&, const Turn&) = default;
};

}  // namespace tessaryn::domain
