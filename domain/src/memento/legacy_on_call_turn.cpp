/*
 * Derives a repeatable turn id by hashing a fixed prefix followed by the school's id.
 */
#include "domain/src/memento/legacy_on_call_turn.hpp"

#include <string>

namespace tessaryn::domain {

EntityId legacy_on_call_turn_id(const EntityId& school_id) {
  // Changing the prefix would change the id that stored data may refer to.
  return EntityId::new_v5(EntityId::namespace_oid(),
                          "tessaryn:legacy-on-call-turn:" + school_id.to_string());
}

}  // namespace tessaryn::domain
