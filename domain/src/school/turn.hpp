#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

struct Turn {
  EntityId id;
  std::string name;
  // Its place in the list of turns.
  std::int32_t position = 0;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = Turn;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      defaulted_field("position", &R::position)};
  }

  friend bool operator==(const Turn&, const Turn&) = default;
};

}  // namespace tessaryn::domain
