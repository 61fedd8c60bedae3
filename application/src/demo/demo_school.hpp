#pragma once

#include <expected>
#include <string>

#include "domain/src/school/school.hpp"

namespace tessaryn::application {

// The demo school "IES Ejemplo", built through the school's own change methods from fixed
// tables, so every call gives the same school. The error is the first step that failed, which
// the fixed data never makes happen.
std::expected<domain::School, std::string> build_demo_school();

}  // namespace tessaryn::application
