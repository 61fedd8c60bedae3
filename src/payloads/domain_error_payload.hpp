#pragma once

#include "domain/src/values/domain_error.hpp"
#include "json/src/value.hpp"

namespace tessaryn::app {

// {"code": variant name}, and for the two locked-by-simultaneous-group variants also
// "message": {"groupName": the group's name}; members in ascending key order.
json::Value domain_error_object(const domain::DomainError& error);

}  // namespace tessaryn::app
