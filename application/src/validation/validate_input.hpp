#pragma once

#include "application/src/validation/validation_report.hpp"
#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::application {

// Runs every validation rule over the optimizer's input and reports all they find, rule by
// rule. Changes nothing and never fails.
ValidationReport validate_input(const optimizer::OptimizerInput& input);

}  // namespace tessaryn::application
