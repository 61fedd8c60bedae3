#pragma once

#include <optional>
#include <string>

#include "cp_sat/src/platform/available_threads.hpp"

namespace tessaryn::optimizer::platform {

using cp_sat::platform::available_threads;

// The value of an environment variable, or none when it is not set (an empty value is set).
std::optional<std::string> environment_variable(const char* name);

}  // namespace tessaryn::optimizer::platform
