/*
 * A plain record of an id and a name, compared by both, which also pairs each member with the key
 * it is stored under.
 */
#pragma once

#include <string>
#include <tuple>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

struct Department {
  EntityId id;
  std::string name;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = Department;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name)};
  }

  friend bool operator==(const Department&, const Department&) = default;
};

}  // namespace tessaryn::domain
