#pragma once

// The checks that a model and its parameters can be solved here.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

// Limit of the order encoding: values of one integer variable.
inline constexpr std::int64_t kMaxDomainSize = std::int64_t{1} << 20;

// The reason the model cannot be solved here, or nothing when it is valid and its translation
// stays within the translation budget. A stop request ends the check early with nothing: the
// caller looks at the request before it uses the model.
std::optional<std::string> find_model_error(const CpModelProto& model,
                                            const std::atomic<bool>* stop = nullptr);
std::optional<std::string> find_parameter_error(const SatParameters& parameters);

}  // namespace tessaryn::cp_sat::engine
