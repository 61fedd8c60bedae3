#pragma once

#include <optional>
#include <string_view>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::domain {

// Whether an entity of the map, other than `except`, has the name; names compare with only
// the ASCII letters A-Z folded.
template <typename EntityMap>
bool name_taken(const EntityMap& entities, std::string_view name,
                const std::optional<EntityId>& except = std::nullopt) {
  for (const auto& [id, entity] : entities) {
    if (except && id == *except) continue;
    if (equal_ignoring_ascii_case(entity.name, name)) return true;
  }
  return false;
}

}  // namespace tessaryn::domain
