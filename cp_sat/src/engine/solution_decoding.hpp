#pragma once

// Model values from clasp's printed atoms, and the objective of a full assignment.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

struct AspifProgram;

// Values of every model variable from the true atoms of one printed model; nothing when the
// list names an atom twice or one the program does not have.
std::optional<std::vector<std::int64_t>> decode_solution(std::span<const std::int32_t> true_atoms,
                                                         const AspifProgram& program);

// sum(coeffs * values) of the objective, exact.
Int128 inner_objective(const CpObjectiveProto& objective, std::span<const std::int64_t> values);

// The least sum(coeffs * values) of the objective within the model's own domains.
Int128 inner_objective_floor(const CpModelProto& model);

// The reported objective: scaling_factor * (inner + offset); a zero factor counts as 1.
double scaled_objective(const CpObjectiveProto& objective, Int128 inner);

}  // namespace tessaryn::cp_sat::engine
