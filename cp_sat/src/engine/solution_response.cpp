/*
 * Builds the responses a solve can give and tests whether the model's hint is already a full
 * solution. The response builders trust their arguments: solution_response neither checks the
 * values nor recomputes `inner`, so the caller must pass the sum that belongs to those values.
 */
#include "cp_sat/src/engine/solution_response.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/solution_check.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"

namespace tessaryn::cp_sat::engine {

CpSolverResponse solution_response(const CpModelProto& model, std::span<const std::int64_t> values,
                                   Int128 inner, CpSolverStatus status, double bound,
                                   double wall_time) {
  CpSolverResponse response;
  response.set_status(status);
  response.mutable_solution()->Add(values.begin(), values.end());
  if (model.has_objective()) {
    const double objective = scaled_objective(model.objective(), inner);
    response.set_objective_value(objective);
    // At OPTIMAL the bound is the objective itself, so the two reported numbers are exactly equal
    // and `bound` is ignored.
    response.set_best_objective_bound(status == OPTIMAL ? objective : bound);
  }
  response.set_wall_time(wall_time);
  return response;
}

CpSolverResponse stopped_before_search_response(double wall_time) {
  CpSolverResponse response;
  response.set_status(UNKNOWN);
  response.set_solution_info("stopped before the search");
  response.set_wall_time(wall_time);
  return response;
}

CpSolverResponse internal_failure_response(std::string_view cause, double wall_time) {
  CpSolverResponse response;
  response.set_status(UNKNOWN);
  std::string info(kInternalFailure);
  info.append(cause);
  response.set_solution_info(std::move(info));
  response.set_wall_time(wall_time);
  return response;
}

std::optional<std::vector<std::int64_t>> hinted_solution(const CpModelProto& model) {
  if (!model.has_solution_hint()) return std::nullopt;
  const PartialVariableAssignment& hint = model.solution_hint();
  std::vector<std::int64_t> values(static_cast<std::size_t>(model.variables_size()));
  std::vector<bool> hinted(values.size(), false);
  std::size_t named = 0;
  // Pairs are read up to the shorter of the two lists. The variable indices must be valid, as they
  // are used unchecked.
  for (int i = 0; i < hint.vars_size() && i < hint.values_size(); ++i) {
    const auto var = static_cast<std::size_t>(hint.vars(i));
    // A variable named twice counts once and keeps its last value, so `named` reaches the variable
    // count only when none is left out.
    if (!hinted[var]) ++named;
    hinted[var] = true;
    values[var] = hint.values(i);
  }
  // A returned violation is a reason text, so having one means the hint is rejected.
  if (named != values.size() || find_solution_violation(model, values)) return std::nullopt;
  return values;
}

}  // namespace tessaryn::cp_sat::engine
