#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cp_sat/proto/cp_model.pb.h"

namespace tessaryn::cp_sat::testing {

__extension__ typedef __int128 Int128;

// Evaluates a model on a full assignment, independently of the engine: every value within its
// domain, every linear sum within its domain, at most one true literal per at_most_one, and the
// objective within its domain. Returns the first violation found.
std::optional<std::string> find_violation(const CpModelProto& model,
                                          std::span<const std::int64_t> values);

// sum(coeffs * values) of the objective.
Int128 objective_sum(const CpModelProto& model, std::span<const std::int64_t> values);

}  // namespace tessaryn::cp_sat::testing
