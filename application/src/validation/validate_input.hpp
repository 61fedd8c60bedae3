#pragma once

#include "application/src/validation/validation_report.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::application {

// Runs every validation rule over the school as the optimizer would receive it and reports
// all they find, rule by rule. Changes nothing and never fails.
ValidationReport validate_input(const domain::School& school);

}  // namespace tessaryn::application
