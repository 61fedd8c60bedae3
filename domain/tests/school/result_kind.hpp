#pragma once

#include <optional>

#include "domain/src/values/domain_error.hpp"

namespace tessaryn::domain {

// The kind of a failed change, none for a success.
inline std::optional<DomainError::Kind> error_kind(const DomainResult& result) {
  return result ? std::nullopt : std::optional(result.error().kind());
}

}  // namespace tessaryn::domain
