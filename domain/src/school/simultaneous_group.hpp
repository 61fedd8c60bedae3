#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "domain/src/school/group_member.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

// Lessons that take place in exactly the same slots every week.
struct SimultaneousGroup {
  EntityId id;
  std::string name;
  // In the order supplied.
  std::vector<SimultaneousMember> members;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = SimultaneousGroup;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      defaulted_field("members", &R::members)};
  }

  friend bool operator==(const SimultaneousGroup&, const SimultaneousGroup&) = default;
};

}  // namespace tessaryn::domain
