#pragma once

#include <vector>

#include "json/src/value.hpp"
#include "roster/src/warnings/validation_issue.hpp"

namespace tessaryn::application {

using roster::ValidationIssue;

// Every problem the validation rules found, in the order the rules produced them. Empty when
// the school is ready for the optimizer as far as the rules can tell.
struct ValidationReport {
  std::vector<ValidationIssue> errors;

  friend bool operator==(const ValidationReport&, const ValidationReport&) = default;
};

// {"code", "entityId" (left out when there is none), "params"}; the params keys in ascending
// byte order.
json::Value validation_issue_json(const ValidationIssue& issue);
// {"errors": [...]}.
json::Value validation_report_json(const ValidationReport& report);

}  // namespace tessaryn::application
