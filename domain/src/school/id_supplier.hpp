#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// Hands out the ids of new entities, one per call, in order; none once it has run out. A
// change that needs more ids than it gets is refused rather than given the nil id.
using IdSupplier = std::function<std::optional<EntityId>()>;

// The listed ids in list order; a nil id in the list counts as running out.
IdSupplier ids_from_list(std::vector<EntityId> ids);

}  // namespace tessaryn::domain
