#pragma once

#include <functional>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/timestamp.hpp"

namespace tessaryn::application {

// Where the services take the time of a change and the ids of new entities and events from.
// The defaults are the system clock in UTC and random (version 4) ids; tests fix both.
struct ServiceEnvironment {
  std::function<domain::Timestamp()> now = [] { return domain::Timestamp::now_utc(); };
  std::function<domain::EntityId()> new_id = [] { return domain::EntityId::new_v4(); };
};

}  // namespace tessaryn::application
