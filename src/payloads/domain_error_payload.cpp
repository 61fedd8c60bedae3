/*
 * Builds the JSON object for a domain error. Members are pushed in the order they must appear, so
 * "code" has to stay ahead of "message", and the group name is read just for the two locked
 * variants.
 */
#include "src/payloads/domain_error_payload.hpp"

namespace tessaryn::app {

json::Value domain_error_object(const domain::DomainError& error) {
  using Kind = domain::DomainError::Kind;
  json::Value object = json::Value::object();
  object.push("code", json::Value::string(std::string(error.variant_name())));
  if (error.kind() == Kind::RequirementLockedBySimultaneousGroup ||
      error.kind() == Kind::ElectiveBlockLockedBySimultaneousGroup) {
    json::Value message = json::Value::object();
    message.push("groupName", json::Value::string(error.group_name()));
    object.push("message", std::move(message));
  }
  return object;
}

}  // namespace tessaryn::app
