#pragma once

#include <string>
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


}  // namespace tessaryn::app
