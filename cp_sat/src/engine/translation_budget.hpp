#pragma once

// The size of a translation, counted from the model before anything is written, and the budget
// it must stay within.

#include <cstdint>
#include <optional>
#include <string>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

// What the translation of a model writes, counted before it is written: order atoms, literals
// in rule bodies, heads, show and sign statements, and an upper bound on the program text.
struct TranslationSize {
  std::int64_t atoms = 0;
  std::int64_t rule_literals = 0;
  std::int64_t program_bytes = 0;
};

// Well above the largest timetable models (a generated school of 60 class groups, a model of
// 80,000 variables) and far below the memory of the machine.
inline constexpr TranslationSize kTranslationBudget{.atoms = std::int64_t{1} << 22,
                                                    .rule_literals = std::int64_t{1} << 25,
                                                    .program_bytes = std::int64_t{1} << 29};

// The size of the translation of a model whose indices and domains are valid; repeated terms
// of one variable count once, as the translation merges them.
TranslationSize measure_translation(const CpModelProto& model);
// The measure that leaves the budget, as a reason; nothing within it.
std::optional<std::string> find_budget_error(const TranslationSize& size,
                                             const TranslationSize& budget = kTranslationBudget);

}  // namespace tessaryn::cp_sat::engine
