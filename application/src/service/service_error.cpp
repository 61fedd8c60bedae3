/*
 * Builds the errors the services return and turns them into text. Each factory sets the kind and
 * fills the one part that goes with it: the domain error for kind domain, the detail string for
 * the other three. text() relies on this pairing when it picks its part by kind. map_store_error
 * brings all store failures under kind persistence, so the difference between them survives in the
 * wording alone.
 */
#include "application/src/service/service_error.hpp"

#include <string>
#include <utility>

namespace tessaryn::application {

ServiceError ServiceError::domain(domain::DomainError error) {
  return ServiceError(Kind::domain, std::move(error), {});
}

ServiceError ServiceError::persistence(std::string detail) {
  return ServiceError(Kind::persistence, std::nullopt, std::move(detail));
}

ServiceError ServiceError::invalid_argument(std::string detail) {
  return ServiceError(Kind::invalid_argument, std::nullopt, std::move(detail));
}

ServiceError ServiceError::export_failure(std::string detail) {
  return ServiceError(Kind::export_failure, std::nullopt, std::move(detail));
}

// The prefix becomes part of the detail, so text() gives, for example, "export: io error: disk
// full".
ServiceError ServiceError::export_io(std::string_view text) {
  return export_failure("io error: " + std::string(text));
}

ServiceError ServiceError::export_render(std::string_view text) {
  return export_failure("render error: " + std::string(text));
}

std::string_view ServiceError::kind_name() const {
  switch (kind_) {
    case Kind::domain:
      return "domain";
    case Kind::persistence:
      return "persistence";
    case Kind::invalid_argument:
      return "invalidArgument";
    case Kind::export_failure:
      return "export";
  }
  // Not reached while the cases above cover the whole enum; it gives the function a value on the
  // path after the switch.
  return "domain";
}

std::string ServiceError::text() const {
  switch (kind_) {
    case Kind::domain:
      // The dereference needs a domain error to be present, which the domain factory ensures for
      // this kind.
      return domain_error_->text();
    case Kind::persistence:
      return "persistence: " + detail_;
    case Kind::invalid_argument:
      return "invalid argument: " + detail_;
    case Kind::export_failure:
      return "export: " + detail_;
  }
  return detail_;
}

ServiceError map_store_error(const persistence::PersistenceError& error) {
  using StoreKind = persistence::PersistenceError::Kind;
  switch (error.kind()) {
    case StoreKind::NotFound:
      return ServiceError::persistence("school not found");
    case StoreKind::Conflict:
      return ServiceError::persistence("version conflict: expected " +
                                       std::to_string(error.expected()) + ", found " +
                                       std::to_string(error.actual()));
    case StoreKind::Other:
      break;
  }
  return ServiceError::persistence(error.message());
}

}  // namespace tessaryn::application
