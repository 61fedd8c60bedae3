/*
 * Turns the true atoms of a model into variable values, and values into objective numbers. Sums
 * stay exact in Int128, and only scaled_objective moves to floating point, so comparisons between
 * solutions can use the inner sum without rounding.
 */
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

std::optional<std::vector<std::int64_t>> decode_solution(std::span<const std::int32_t> true_atoms,
                                                         const AspifProgram& program) {
  std::vector<std::int64_t> values;
  values.reserve(program.variables.size());
  for (const VariableEncoding& encoding : program.variables) values.push_back(encoding.lower);
  std::vector<bool> seen(program.atom_variable.size(), false);
  for (std::int32_t atom : true_atoms) {
    const auto index = static_cast<std::size_t>(atom);
    // Atom 0 is refused, as is a repeat, which would raise its variable twice.
    if (atom <= 0 || index >= seen.size() || seen[index]) return std::nullopt;
    seen[index] = true;
    // Each true atom adds one to its variable, whichever atom it is: a lower bound of 3 with two
    // true atoms gives 5.
    values[static_cast<std::size_t>(program.atom_variable[index])] += 1;
  }
  return values;
}

Int128 inner_objective(const CpObjectiveProto& objective, std::span<const std::int64_t> values) {
  Int128 sum = 0;
  for (int term = 0; term < objective.vars_size(); ++term) {
    sum += Int128{objective.coeffs(term)} * values[static_cast<std::size_t>(objective.vars(term))];
  }
  return sum;
}

Int128 inner_objective_floor(const CpModelProto& model) {
  const CpObjectiveProto& objective = model.objective();
  Int128 floor = 0;
  for (int term = 0; term < objective.vars_size(); ++term) {
    const auto& domain = model.variables(objective.vars(term)).domain();
    const Int128 coeff = objective.coeffs(term);
    // A term is least at the domain's first bound when its coefficient is positive, else at the
    // last: -2 over [0, 5] gives -10.
    floor += coeff > 0 ? coeff * domain[0] : coeff * domain[domain.size() - 1];
  }
  return floor;
}

double scaled_objective(const CpObjectiveProto& objective, Int128 inner) {
  const double factor = objective.scaling_factor() == 0 ? 1.0 : objective.scaling_factor();
  return factor * (static_cast<double>(inner) + objective.offset());
}

}  // namespace tessaryn::cp_sat::engine
