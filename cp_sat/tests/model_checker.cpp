/*
 * Hands both helpers straight to the engine, so tests that use them judge an assignment by the
 * engine's own rules; objective_sum passes on the objective alone, without the rest of the model.
 */
#include "cp_sat/tests/model_checker.hpp"

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/solution_check.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"

namespace tessaryn::cp_sat::testing {

std::optional<std::string> find_violation(const CpModelProto& model,
                                          std::span<const std::int64_t> values) {
  return engine::find_solution_violation(model, values);
}

Int128 objective_sum(const CpModelProto& model, std::span<const std::int64_t> values) {
  return engine::inner_objective(model.objective(), values);
}

}  // namespace tessaryn::cp_sat::testing
