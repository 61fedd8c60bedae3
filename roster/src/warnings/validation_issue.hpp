#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "domain/src/values/entity_id.hpp"
#include "json/src/value.hpp"

namespace tessaryn::roster {

// One roster validation issue or edit warning. The user interface translates the code and
// fills in the entity's name and the parameters.
struct ValidationIssue {
  std::string code;
  // The room, teacher or activity concerned, when there is one.
  std::optional<domain::EntityId> entity_id;
  std::map<std::string, json::Value> params;

  // Adding a key that is already present replaces its value.
  ValidationIssue& add_param(const std::string& key, json::Value value) {
    params.insert_or_assign(key, std::move(value));
    return *this;
  }
  ValidationIssue& add_count_param(const std::string& key, std::int32_t count) {
    return add_param(key, json::Value::signed_integer(count));
  }
  // The id as its hyphenated lower-case text.
  ValidationIssue& add_id_param(const std::string& key, const domain::EntityId& id) {
    return add_param(key, json::Value::string(id.to_string()));
  }

  friend bool operator==(const ValidationIssue&, const ValidationIssue&) = default;
};

}  // namespace tessaryn::roster
