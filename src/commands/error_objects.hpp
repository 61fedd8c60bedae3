#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "application/src/service/service_error.hpp"
#include "json/src/value.hpp"

namespace tessaryn::app {

// The error of the two optimizer commands: a service operation failed, or the run could not
// be set up (its text).
struct OptimizerError {
  struct Setup {
    std::string text;
  };
  std::variant<application::ServiceError, Setup> value;
};

// {"detail", "kind"}: members in ascending key order, so "detail" is written first. "kind" is
// "domain", "persistence", "invalidArgument" or "export"; "detail" the domain error's object or
// the text.
json::Value service_error_object(const application::ServiceError& error);
// {"detail": the service error's object, "kind": "service"} or {"detail": text, "kind":
// "setup"}.
json::Value optimizer_error_object(const OptimizerError& error);

// The error object of a long-running command whose task did not complete normally (it could
// not start, or it failed): `reason` is the runtime's description. Nothing for a command
// without a task.
std::optional<json::Value> task_failure_object(std::string_view command, const std::string& reason);

}  // namespace tessaryn::app
