#include "optimizer/src/solve/solver_parameters.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "optimizer/src/platform/available_threads.hpp"

namespace tessaryn::optimizer {
namespace {

TEST(SolverParametersTest, WorkerVariableGrammar) {
  struct Case {
    std::optional<std::string> text;
    std::int32_t workers;
  };
  // Six threads available: the default is 6, the cap 24.
  for (const Case& c :
       {Case{"8", 8}, Case{"+8", 8}, Case{"24", 24}, Case{"25", 24}, Case{"2147483647", 24},
        Case{"0", 6}, Case{"-3", 6}, Case{" 8", 6}, Case{"8 ", 6}, Case{"", 6}, Case{"eight", 6},
        Case{"+-8", 6}, Case{"++8", 6}, Case{"1_000", 6}, Case{"2147483648", 6},
        Case{"-2147483649", 6}, Case{"+", 6}, Case{"٣", 6}, Case{std::nullopt, 6}}) {
    SCOPED_TRACE(c.text.value_or("(unset)"));
    EXPECT_EQ(worker_count(c.text, 6), c.workers);
  }
  EXPECT_EQ(parse_i32("-2147483648"), INT32_MIN);
  EXPECT_EQ(parse_i32("-0"), 0);
  EXPECT_EQ(worker_count(std::nullopt, 0), 1);
}

class EnvironmentGuard {
 public:
  EnvironmentGuard() {
    for (const char* name : {kWorkersVariable, kSearchLogVariable, kCoreOptimisationVariable}) {
      unsetenv(name);
    }
  }
  ~EnvironmentGuard() {
    for (const char* name : {kWorkersVariable, kSearchLogVariable, kCoreOptimisationVariable}) {
      unsetenv(name);
    }
  }
};

TEST(SolverParametersTest, FieldsSetFromLimitAndEnvironment) {
  EnvironmentGuard guard;
  const cp_sat::SatParameters plain = solver_parameters(std::nullopt);
  EXPECT_FALSE(plain.has_max_time_in_seconds());
  EXPECT_TRUE(plain.has_log_search_progress());
  EXPECT_FALSE(plain.log_search_progress());
  EXPECT_FALSE(plain.has_optimize_with_core());
  EXPECT_EQ(plain.linearization_level(), 2);
  EXPECT_EQ(plain.num_workers(), platform::available_threads());

  setenv(kWorkersVariable, "3", 1);
  setenv(kSearchLogVariable, "0", 1);
  setenv(kCoreOptimisationVariable, "", 1);
  const cp_sat::SatParameters tuned = solver_parameters(2.5);
  EXPECT_EQ(tuned.max_time_in_seconds(), 2.5);
  EXPECT_TRUE(tuned.log_search_progress());
  EXPECT_TRUE(tuned.has_optimize_with_core());
  EXPECT_TRUE(tuned.optimize_with_core());
  EXPECT_EQ(tuned.linearization_level(), 2);
  EXPECT_EQ(tuned.num_workers(), 3);
}

}  // namespace
}  // namespace tessaryn::optimizer
