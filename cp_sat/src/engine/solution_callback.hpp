#pragma once

// Where a solve hands each improving solution.

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

class SolutionCallback {
 public:
  virtual ~SolutionCallback() = default;
  // Called on the solving thread for every strictly improving solution, one at a time.
  virtual void on_solution(const CpSolverResponse& response) = 0;
};

}  // namespace tessaryn::cp_sat::engine
