#pragma once

// A partial hint made whole.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

class LinearRows;

// A hint that names only some variables (the decisions, say), completed: the named variables
// fixed, then every other one in turn at the end of its domain that the objective prefers (the
// lower end where it does not care), with bound propagation over the rows after each. Nothing
// when the hint is empty, breaks a domain or a row, or the completion is no solution.
std::optional<std::vector<std::int64_t>> completed_hint(const CpModelProto& model,
                                                        const LinearRows& rows,
                                                        const std::atomic<bool>* stop);

}  // namespace tessaryn::cp_sat::engine
