#pragma once

// Responses that carry a solution, and the response of an engine failure.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

// The prefix of solution_info when the engine could not do its job for a reason other than the
// model: a thread, a pipe or the clasp child failed, or memory ran out.
inline constexpr std::string_view kInternalFailure = "internal solver failure: ";

// A response carrying a full solution; `bound` is the best objective bound (the objective itself
// when optimal).
CpSolverResponse solution_response(const CpModelProto& model, std::span<const std::int64_t> values,
                                   Int128 inner, CpSolverStatus status, double bound,
                                   double wall_time);
// UNKNOWN: a stop came before the search began.
CpSolverResponse stopped_before_search_response(double wall_time);
// UNKNOWN, with kInternalFailure and the cause as solution_info.
CpSolverResponse internal_failure_response(std::string_view cause, double wall_time);

// The hint when it names every variable and is a solution of the model; nothing otherwise.
std::optional<std::vector<std::int64_t>> hinted_solution(const CpModelProto& model);

}  // namespace tessaryn::cp_sat::engine
