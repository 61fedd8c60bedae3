#pragma once

#include "domain/src/school/school.hpp"
#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

// Copies the school into the optimizer's input: slots by value, dangling avoidances, blocks,
// pins and group members dropped, all-teacher activities expanded. Cannot fail.
OptimizerInput build_optimizer_input(const domain::School& school);

}  // namespace tessaryn::optimizer
