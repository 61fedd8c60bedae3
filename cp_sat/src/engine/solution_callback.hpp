#pragma once

// Where a solve hands each improving solution.

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

class SolutionCallback {
 public:
  virtual ~SolutionCallback() = default;
  // Called for every strictly improving solution, one at a time, on any of the solve's threads.
  virtual void on_solution(const CpSolverResponse& response) = 0;
};

}  // namespace tessaryn::cp_sat::engine
