/*
 * Builds the nested error objects sent to the page: an optimizer error wraps a service error's
 * object, which may in turn wrap a domain error's.
 */
#include "src/commands/error_objects.hpp"

#include "src/payloads/domain_error_payload.hpp"

namespace tessaryn::app {
namespace {

json::Value error_object(json::Value detail, std::string_view kind) {
  json::Value object = json::Value::object();
  object.push("detail", std::move(detail));
  object.push("kind", json::Value::string(std::string(kind)));
  return object;
}

}  // namespace

json::Value service_error_object(const application::ServiceError& error) {
  // A domain kind that carries no error object falls through to the plain text, so the dereference
  // below has a value.
  if (error.kind() == application::ServiceError::Kind::domain && error.domain_error()) {
    return error_object(domain_error_object(*error.domain_error()), error.kind_name());
  }
  return error_object(json::Value::string(error.detail()), error.kind_name());
}

json::Value optimizer_error_object(const OptimizerError& error) {
  if (const auto* service = std::get_if<application::ServiceError>(&error.value)) {
    return error_object(service_error_object(*service), "service");
  }
  // Setup is the variant's only other alternative.
  return error_object(json::Value::string(std::get<OptimizerError::Setup>(error.value).text),
                      "setup");
}

}  // namespace tessaryn::app
