#pragma once

// One search: clasp in rounds on a translated model, beside the local search.

#include <filesystem>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/full_program_text.hpp"
#include "cp_sat/src/engine/search_context.hpp"

namespace tessaryn::cp_sat::engine {

// Runs clasp on the program until it ends, is stopped or reaches the deadline; an
// optimisation that stalls is started again from its best solution. The full rounds send
// `full_text` (the program's text, which the context's program need not hold).
CpSolverResponse run_search(const SearchContext& context, FullProgramText& full_text,
                            const std::filesystem::path& clasp);

}  // namespace tessaryn::cp_sat::engine
