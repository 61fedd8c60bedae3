#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "optimizer/src/elastic/elastic_solve.hpp"

namespace tessaryn::optimizer {

// One reporting solve of the run.
// The model's builder is handed to the solve and is empty after it.
struct ElasticSolveRequest {
  TimetableModel& model;
  const OptimizerInput& input;
  const std::vector<std::vector<Literal>>& avoidance_lists;
  std::int32_t total_sessions = 0;
  std::optional<double> time_limit;
  CancelToken& token;
  RunProgressState& state;
  std::optional<std::int64_t> proof_threshold;
  // The run's clock reading at which the solve is stopped whatever its limit; none: never.
  std::optional<double> stop_at = std::nullopt;
  // A model without its preferences: the progress events price them on each solution.
  bool price_preferences = false;
  // At most this many solver workers; none: the run's own number.
  std::optional<std::int32_t> max_workers = std::nullopt;
};

// The clock and the solver of a run.
class RunEngine {
 public:
  virtual ~RunEngine() = default;
  // Monotonic seconds since the run started.
  virtual double elapsed() const = 0;
  // The warm-up bound solve, registered with the token; no callback.
  virtual std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto& model, double time_limit, CancelToken& token) = 0;
  virtual std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) = 0;
};

// The steady clock and the solver bridge.
class SolverRunEngine final : public RunEngine {
 public:
  SolverRunEngine() : start_(std::chrono::steady_clock::now()) {}
  double elapsed() const override;
  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_warm_up(
      const cp_sat::CpModelProto& model, double time_limit, CancelToken& token) override;
  std::expected<cp_sat::CpSolverResponse, OptimizerFailure> solve_elastic(
      const ElasticSolveRequest& request) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace tessaryn::optimizer
