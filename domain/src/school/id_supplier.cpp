/*
 * Builds a supplier that owns its list and position; a nil id stops it for good, as the position
 * never passes it.
 */
#include "domain/src/school/id_supplier.hpp"

#include <cstddef>
#include <utility>

namespace tessaryn::domain {

IdSupplier ids_from_list(std::vector<EntityId> ids) {
  return [ids = std::move(ids), next = std::size_t{0}]() mutable -> std::optional<EntityId> {
    if (next >= ids.size() || ids[next].is_nil()) return std::nullopt;
    return ids[next++];
  };
}

}  // namespace tessaryn::domain
