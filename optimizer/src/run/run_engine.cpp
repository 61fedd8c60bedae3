/*
 * Connects a run to the solver bridge, opening a new session for each warm-up solve and passing
 * elastic solves straight on.
 */
#include "optimizer/src/run/run_engine.hpp"

#include "optimizer/src/solve/solver_parameters.hpp"

namespace tessaryn::optimizer {

std::expected<cp_sat::CpSolverResponse, OptimizerFailure> SolverRunEngine::solve_warm_up(
    const cp_sat::CpModelProto& model, RunInstant deadline, CancelToken& token) {
  cp_sat::CpSatSession session;
  // Registered before the solve starts, so that a cancel reaches the session from its first
  // moment; declared after the session, so it is dropped first.
  const StopRegistration registration = token.register_stop(stop_handle_for(session));
  return solver_answer(session.solve(model, solver_parameters(std::nullopt), deadline));
}

std::expected<cp_sat::CpSolverResponse, OptimizerFailure> SolverRunEngine::solve_elastic(
    const ElasticSolveRequest& request) {
  return elastic_solve(request);
}

}  // namespace tessaryn::optimizer
