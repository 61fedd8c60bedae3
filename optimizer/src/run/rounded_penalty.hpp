#pragma once

#include <cstdint>

namespace tessaryn::optimizer {

// The objective value rounded half away from zero, saturated to 64 bits; NaN gives 0.
std::int64_t rounded_penalty(double objective_value);

}  // namespace tessaryn::optimizer
