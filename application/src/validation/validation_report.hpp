#pragma once

#include <vector>

#include "roster/src/warnings/validation_issue.hpp"

namespace tessaryn::application {

using roster::ValidationIssue;

// Every problem the validation rules found, in the order the rules produced them. Empty when
// the school is ready for the optimizer as far as the rules can tell.
struct ValidationReport {
  std::vector<ValidationIssue> errors;

  friend bool operator==(const ValidationReport&, const ValidationReport&) = default;
};

}  // namespace tessaryn::application
