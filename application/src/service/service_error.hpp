#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domain/src/values/domain_error.hpp"
#include "persistence/src/errors/persistence_error.hpp"

namespace tessaryn::application {

// The error of every school service operation: a refused domain change, a store failure, an
// argument refused before anything was read, or a failed export.
class ServiceError {
 public:
  enum class Kind : std::uint8_t { domain, persistence, invalid_argument, export_failure };

  static ServiceError domain(domain::DomainError error);
  static ServiceError persistence(std::string detail);
  static ServiceError invalid_argument(std::string detail);
  static ServiceError export_failure(std::string detail);
  // An exporter's input/output failure ("io error: ...") or rendering failure ("render
  // error: ...").
  static ServiceError export_io(std::string_view text);
  static ServiceError export_render(std::string_view text);

  Kind kind() const { return kind_; }
  // "domain", "persistence", "invalidArgument" or "export".
  std::string_view kind_name() const;
  // The domain error itself; only for kind domain.
  const std::optional<domain::DomainError>& domain_error() const { return domain_error_; }
  // The text of the other three kinds.
  const std::string& detail() const { return detail_; }

  // One line: the domain error's own "CODE: message", or "persistence: ", "invalid argument: "
  // or "export: " followed by the detail.
  std::string text() const;

  friend bool operator==(const ServiceError&, const ServiceError&) = default;

 private:
  ServiceError(Kind kind, std::optional<domain::DomainError> domain_error, std::string detail)
      : kind_(kind), domain_error_(std::move(domain_error)), detail_(std::move(detail)) {}

  Kind kind_;
  std::optional<domain::DomainError> domain_error_;
  std::string detail_;
};

template <class T>
using ServiceResult = std::expected<T, ServiceError>;

// Every store failure as the services report it: "school not found", "version conflict:
// expected E, found F", or the store's own text.
ServiceError map_store_error(const persistence::PersistenceError& error);

// A store result with its failure mapped.
template <class T>
ServiceResult<T> from_store(std::expected<T, persistence::PersistenceError> result) {
  if (!result) return std::unexpected(map_store_error(result.error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// A domain change's result with its refusal as kind domain.
inline ServiceResult<void> from_domain(const domain::DomainResult& result) {
  if (!result) return std::unexpected(ServiceError::domain(result.error()));
  return {};
}

}  // namespace tessaryn::application
