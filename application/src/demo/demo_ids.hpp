#pragma once

#include <string_view>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::application {

// The demo school is recognised by this id alone.
domain::EntityId demo_school_id();
// Every other demo id: the name-based (version 5) id of a fixed key in the demo namespace, so
// the same key always gives the same id.
domain::EntityId demo_id(std::string_view key);

}  // namespace tessaryn::application
