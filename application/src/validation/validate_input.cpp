/*
 * Builds one context and passes it to the rules in table order, moving their issues into a single
 * report, so the table's order is the report's order.
 */
#include "application/src/validation/validate_input.hpp"

#include "application/src/validation/validation_rules.hpp"

namespace tessaryn::application {

ValidationReport validate_input(const optimizer::OptimizerInput& input) {
  const ValidationContext context = make_validation_context(input);
  ValidationReport report;
  for (ValidationRule rule : kValidationRules) {
    for (ValidationIssue& issue : rule(context)) report.errors.push_back(std::move(issue));
  }
  return report;
}

}  // namespace tessaryn::application
