#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cp_sat/proto/sat_parameters.pb.h"

namespace tessaryn::optimizer {

inline constexpr const char* kWorkersVariable = "TESSARYN_WORKERS";
inline constexpr const char* kSearchLogVariable = "TESSARYN_CPSAT_LOG";
inline constexpr const char* kCoreOptimisationVariable = "TESSARYN_OPT_CORE";
// The solver's random seed (a decimal 32-bit integer); unset or not a number: the solver's own.
inline constexpr const char* kSeedVariable = "TESSARYN_SEED";

// A decimal 32-bit signed integer: an optional single sign and ASCII digits, nothing else.
std::optional<std::int32_t> parse_i32(std::string_view text);

// The default workers: the available threads, at most this many. Each worker beyond it adds a
// local search's state or a clasp thread's copy of the program to the memory a run takes, and
// measured no better descent.
inline constexpr std::int32_t kDefaultWorkersAtMost = 4;

// The worker count for the variable's text (none: unset): the parsed value when it is above
// 0, capped at 4 x the available threads; otherwise the available threads, at most
// kDefaultWorkersAtMost.
std::int32_t worker_count(std::optional<std::string_view> text, std::int32_t available_threads);

// The parameters of one solve, read from the environment on every call: the time limit when
// one is given, the search log and core optimisation switches, linearisation level 2 and the
// worker count, and the seed when one is set.
cp_sat::SatParameters solver_parameters(std::optional<double> time_limit_seconds);

}  // namespace tessaryn::optimizer
