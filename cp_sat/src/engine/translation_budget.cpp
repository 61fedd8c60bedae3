// The size of a translation, counted from the model alone so that a model whose program would
// not fit is refused before anything large is allocated.

#include <algorithm>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/text.hpp"
#include "cp_sat/src/engine/translation_budget.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Upper bounds on the text written: per atom its place in the choice rule, its order rule and
// its show statement; per literal of a body, head or sign statement the literal and a weight.
constexpr std::int64_t kBytesPerAtom = 64;
constexpr std::int64_t kBytesPerLiteral = 24;

class TranslationCounter {
 public:
  explicit TranslationCounter(const CpModelProto& model)
      : model_(model), seen_(static_cast<std::size_t>(model.variables_size()), 0) {}

  TranslationSize count() {
    TranslationSize size;
    for (const IntegerVariableProto& variable : model_.variables()) {
      size.atoms += variable.domain(1) - variable.domain(0);
    }
    // Each side of a rule is one integrity constraint over the atoms of its variables.
    for (const ConstraintProto& constraint : model_.constraints()) {
      if (constraint.has_linear()) {
        size.rule_literals += 2 * atoms_of(as_span(constraint.linear().vars()));
      } else if (constraint.has_at_most_one()) {
        size.rule_literals += 2 * constraint.at_most_one().literals_size();
      }
    }
    if (model_.has_objective()) {
      const std::int64_t objective_atoms = atoms_of(as_span(model_.objective().vars()));
      size.rule_literals += objective_atoms * (model_.objective().domain().empty() ? 1 : 3);
    }
    if (model_.has_solution_hint()) {
      size.rule_literals += atoms_of(as_span(model_.solution_hint().vars()));
    }
    size.program_bytes = size.atoms * kBytesPerAtom + size.rule_literals * kBytesPerLiteral;
    return size;
  }

 private:
  // The atoms of the distinct variables named.
  std::int64_t atoms_of(std::span<const std::int32_t> vars) {
    ++round_;
    std::int64_t atoms = 0;
    for (std::int32_t var : vars) {
      std::int32_t& mark = seen_[static_cast<std::size_t>(var)];
      if (mark == round_) continue;
      mark = round_;
      const auto& domain = model_.variables(var).domain();
      atoms += domain[1] - domain[0];
    }
    return atoms;
  }

  const CpModelProto& model_;
  std::vector<std::int32_t> seen_;  // the last round that named each variable
  std::int32_t round_ = 0;
};

}  // namespace

TranslationSize measure_translation(const CpModelProto& model) {
  return TranslationCounter(model).count();
}

std::optional<std::string> find_budget_error(const TranslationSize& size,
                                             const TranslationSize& budget) {
  const auto beyond = [](const char* what, std::int64_t needed, std::int64_t limit) {
    return concat("the model is too large to solve: its translation needs ", needed, " ", what,
                  ", more than the ", limit, " the solver takes");
  };
  if (size.atoms > budget.atoms) return beyond("atoms", size.atoms, budget.atoms);
  if (size.rule_literals > budget.rule_literals) {
    return beyond("rule literals", size.rule_literals, budget.rule_literals);
  }
  if (size.program_bytes > budget.program_bytes) {
    return beyond("bytes of program text", size.program_bytes, budget.program_bytes);
  }
  return std::nullopt;
}

}  // namespace tessaryn::cp_sat::engine
