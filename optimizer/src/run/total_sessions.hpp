#pragma once

#include <cstdint>

#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

// Weekly lessons of every requirement and elective block, negative counts as 0, saturating.
std::int32_t total_sessions(const OptimizerInput& input);

}  // namespace tessaryn::optimizer
