#pragma once

// The translation of a checked model into an aspif program for clasp, and what the program
// says about how it encodes the model.

#include <array>
#include <atomic>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/variable_encoding.hpp"

namespace tessaryn::cp_sat::engine {

// The inner objective (sum of coeffs * vars) equals cost_unit * clasp's cost + cost_constant.
struct ObjectiveEncoding {
  bool has_minimize = false;  // a minimize statement was written
  std::int64_t cost_unit = 1;
  Int128 cost_constant = 0;  // also the smallest value the inner objective can take
};

struct AspifProgram {
  std::string text;       // every statement but the hint and the end mark
  std::string hint_text;  // the model's solution hint as sign modifiers; may be empty
  // Sign modifiers that try the objective's literals at no cost first; below the hint's.
  std::string objective_signs;
  std::vector<VariableEncoding> variables;
  std::vector<std::int32_t> atom_variable;  // atom -> variable; entry 0 is unused
  ObjectiveEncoding objective;
};

// Whether the translation narrows the domains first (the model's own domains: for comparing
// with clasp on the plain translation).
enum class DomainNarrowing { kPropagate, kModelDomains };

inline constexpr std::string_view kTranslationStopped = "stopped during the translation";

// Translates a valid model; fails with a reason when a weight leaves clasp's 32-bit range, and
// with kTranslationStopped when `stop` is set meanwhile.
std::expected<AspifProgram, std::string> translate_to_aspif(
    const CpModelProto& model, DomainNarrowing narrowing = DomainNarrowing::kPropagate,
    const std::atomic<bool>* stop = nullptr);
// The same within domains already narrowed (or the model's own).
std::expected<AspifProgram, std::string> translate_to_aspif(const CpModelProto& model,
                                                            Domains domains,
                                                            const std::atomic<bool>* stop);
// The same with only the listed constraints written (indices in ascending order): the program
// of the whole model when no other constraint can fail within the domains. Without the model's
// hint: such a part is searched from a solution given with it.
std::expected<AspifProgram, std::string> translate_to_aspif(
    const CpModelProto& model, Domains domains, const std::atomic<bool>* stop,
    std::span<const std::int32_t> constraints);

// Sign modifiers that make the search follow the given values (none for an empty entry).
std::string sign_directives(const AspifProgram& program,
                            std::span<const std::optional<std::int64_t>> values);

// The program as clasp reads it, with the given sign modifiers: the program's text, the
// modifiers and the end mark, in this order.
using ProgramParts = std::array<std::string_view, 3>;
ProgramParts program_parts(const AspifProgram& program, std::string_view hint);
std::string complete_program(const AspifProgram& program, std::string_view hint);

}  // namespace tessaryn::cp_sat::engine
