#pragma once

#include <optional>
#include <string>

namespace tessaryn::optimizer::platform {

// The value of an environment variable, or none when it is not set (an empty value is set).
std::optional<std::string> environment_variable(const char* name);

}  // namespace tessaryn::optimizer::platform
