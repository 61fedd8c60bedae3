#pragma once

#include <string_view>

#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// The turn that takes over the weekly on-call totals of data older than turns.
inline constexpr std::string_view kLegacyOnCallTurnName = "General";

// Name-based (version 5) in the OID namespace, so one school always gets the same id.
EntityId legacy_on_call_turn_id(const EntityId& school_id);

}  // namespace tessaryn::domain
