#pragma once

// One search: clasp in rounds on a translated model, beside the local search.

#include <filesystem>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/search_context.hpp"

namespace tessaryn::cp_sat::engine {

// Runs clasp on the program until it ends, is stopped or reaches the deadline; an
// optimisation that stalls is started again from its best solution.
CpSolverResponse run_search(const SearchContext& context, const std::filesystem::path& clasp);

}  // namespace tessaryn::cp_sat::engine
