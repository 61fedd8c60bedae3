// A partial hint made whole. The optimizer hints the decisions of a roster (which lesson sits
// where); the variables that only measure it (gaps, daily loads, shortfalls) follow from them by
// propagation, and the objective wants each of them as low as its rules allow. Variables are
// fixed in the order the model made them, decisions before what measures them.

#include "cp_sat/src/engine/hint_completion.hpp"

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/solution_check.hpp"

namespace tessaryn::cp_sat::engine {

std::optional<std::vector<std::int64_t>> completed_hint(const CpModelProto& model,
                                                        const LinearRows& rows,
                                                        const std::atomic<bool>* stop) {
  if (!model.has_solution_hint() || model.solution_hint().vars_size() == 0) return std::nullopt;
  Domains domains = model_domains(model);
  const PartialVariableAssignment& hint = model.solution_hint();
  for (int i = 0; i < hint.vars_size() && i < hint.values_size(); ++i) {
    auto& [lo, hi] = domains[static_cast<std::size_t>(hint.vars(i))];
    const std::int64_t value = hint.values(i);
    if (value < lo || value > hi) return std::nullopt;
    lo = value;
    hi = value;
  }
  // The end of each open domain that the objective prefers; the lower one where it does not care.
  std::vector<bool> upper_preferred(domains.size(), false);
  if (model.has_objective()) {
    const CpObjectiveProto& objective = model.objective();
    for (int i = 0; i < objective.vars_size(); ++i) {
      upper_preferred[static_cast<std::size_t>(objective.vars(i))] = objective.coeffs(i) < 0;
    }
  }
  std::optional<std::vector<std::int64_t>> values =
      dive(rows, std::move(domains), upper_preferred, stop);
  if (!values || find_solution_violation(model, *values)) return std::nullopt;
  return values;
}

}  // namespace tessaryn::cp_sat::engine
