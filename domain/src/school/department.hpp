#pragma once

#include <string>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

struct Department {
  EntityId id;
  std::string name;

  friend bool operator==(const Department&, const Department&) = default;
};

}  // namespace tessaryn::domain
