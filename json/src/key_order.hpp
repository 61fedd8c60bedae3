#pragma once

#include <vector>

#include "json/src/value.hpp"

namespace tessaryn::json {

// The order in which readers visit an object's members.
enum class KeyOrder {
  // As written, repeated keys included (stored files and logs).
  document,
  // Ascending byte order of the keys, each key once with its last value, as a map holding
  // the object gives them (IPC arguments).
  ascending,
};

// The members of an object in the given order; empty for any other value.
std::vector<const Member*> ordered_members(const Value& object, KeyOrder order);

}  // namespace tessaryn::json
