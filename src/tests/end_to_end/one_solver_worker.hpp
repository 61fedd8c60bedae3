#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

namespace tessaryn::app::testing {

// A test whose programs run with one solver worker: no local search, so every solution comes from
// the hint or from the solver program, and every run starts the solver program.
class OneSolverWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("TESSARYN_WORKERS", "1", 1); }
  void TearDown() override { ::unsetenv("TESSARYN_WORKERS"); }
};

}  // namespace tessaryn::app::testing
