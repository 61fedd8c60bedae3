#pragma once

#include <cstdint>

namespace tessaryn::cp_sat::platform {

// The threads this process may run on: its CPU affinity, else the hardware's thread count,
// else 1.
std::int32_t available_threads();

}  // namespace tessaryn::cp_sat::platform
