#pragma once

#include <utility>

#include "application/src/service/service_error.hpp"
#include "domain/src/events/school_event.hpp"
#include "domain/src/school/domain_error.hpp"

namespace tessaryn::application {

// Who the services record as the author of a change.
inline constexpr std::string_view kLocalActor = "local";

// The event of a change that the domain made, or its refusal.
template <class Kind>
ServiceResult<domain::SchoolEvent> recorded(const domain::DomainResult& result, Kind kind) {
  if (!result) return std::unexpected(ServiceError::domain(result.error()));
  return domain::SchoolEvent{std::move(kind)};
}

}  // namespace tessaryn::application
