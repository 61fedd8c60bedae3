#pragma once

// The check of a full assignment against the model itself.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

// The first rule of a valid model that a full assignment breaks; nothing when it is a solution.
std::optional<std::string> find_solution_violation(const CpModelProto& model,
                                                   std::span<const std::int64_t> values);

}  // namespace tessaryn::cp_sat::engine
