#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessaryn::optimizer::platform {

// The threads this process may run on: its CPU affinity, else the hardware's thread count,
// else 1.
std::int32_t available_threads();

// The value of an environment variable, or none when it is not set (an empty value is set).
std::optional<std::string> environment_variable(const char* name);

}  // namespace tessaryn::optimizer::platform
