#pragma once

#include <string>
#include <vector>

#include "domain/src/school/group_member.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// Lessons that take place in exactly the same slots every week.
struct SimultaneousGroup {
  EntityId id;
  std::string name;
  // In the order supplied.
  std::vector<SimultaneousMember> members;

  friend bool operator==(const SimultaneousGroup&, const SimultaneousGroup&) = default;
};

}  // namespace tessaryn::domain
