#pragma once

#include <string>
#include <utility>

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/values/entity_id.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// A required id, in a table written out by hand (tagged kinds, the event envelope); records
// that list their fields take their ids from their value forms.
template <class T>
json::Field<T> id_field(std::string key, domain::EntityId T::*member) {
  return json::required(std::move(key), member, domain::read_entity_id, domain::write_entity_id);
}

}  // namespace tessaryn::persistence
