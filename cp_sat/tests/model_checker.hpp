#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cp_sat/proto/cp_model.pb.h"

namespace tessaryn::cp_sat::testing {

__extension__ typedef __int128 Int128;

// The first rule a full assignment breaks: a value outside its domain, a linear sum outside
// its domain, two true literals of one at_most_one, or the objective outside its domain.
std::optional<std::string> find_violation(const CpModelProto& model,
                                          std::span<const std::int64_t> values);

// sum(coeffs * values) of the objective.
Int128 objective_sum(const CpModelProto& model, std::span<const std::int64_t> values);

}  // namespace tessaryn::cp_sat::testing
