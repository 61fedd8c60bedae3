#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "optimizer/src/elastic/elastic_solve.hpp"
#include "optimizer/src/run/time_plan.hpp"

namespace tessaryn::optimizer {

// The clock and the solver of a run.
class RunEngine {
 public:
  virtual ~RunEngine() = default;
  // The steady clock, which the run's deadline is on.
  virtual RunInstant now() const = 0;
  // The warm-up bound solve, registered with the token; no callback.
  virtual std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto& model, RunInstant deadline, CancelToken& token) = 0;
  virtual std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) = 0;
};

// The steady clock and the solver bridge.
class SolverRunEngine final : public RunEngine {
 public:
  RunInstant now() const override { return std::chrono::steady_clock::now(); }
  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto& model, RunInstant deadline, CancelToken& token) override;
  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) override;
};

}  // namespace tessaryn::optimizer
