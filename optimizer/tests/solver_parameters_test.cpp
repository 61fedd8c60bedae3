/*
 * Checks how the solver's parameters follow from an optional time limit and four environment
 * variables. The first test passes text and thread counts straight to worker_count and parse_i32,
 * so it needs no environment. The second sets real variables under an EnvironmentGuard and reads
 * the resulting SatParameters, telling a field left unset from one set to its default.
 */
#include "optimizer/src/solve/solver_parameters.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "cp_sat/src/platform/available_threads.hpp"

namespace tessaryn::optimizer {
namespace {

TEST(SolverParametersTest, WorkerVariableGrammar) {
  struct Case {
    std::optional<std::string> text;
    std::int32_t workers;
  };
  // Six threads available: the default is kDefaultWorkersAtMost, the cap 24.
  constexpr std::int32_t kDefault = kDefaultWorkersAtMost;
  // Accepted text is one optional sign and ASCII digits that fit in 32 bits, with no spaces or
  // separators. A positive number is then capped, so 25 gives 24 and 2147483647 also gives 24,
  // while 2147483648 overflows and falls back to the default, as do 0 and -3.
  for (const Case& c :
       {Case{"8", 8}, Case{"+8", 8}, Case{"24", 24}, Case{"25", 24}, Case{"2147483647", 24},
        Case{"0", kDefault}, Case{"-3", kDefault}, Case{" 8", kDefault}, Case{"8 ", kDefault},
        Case{"", kDefault}, Case{"eight", kDefault}, Case{"+-8", kDefault}, Case{"++8", kDefault},
        Case{"1_000", kDefault}, Case{"2147483648", kDefault}, Case{"-2147483649", kDefault},
        Case{"+", kDefault}, Case{"٣", kDefault}, Case{std::nullopt, kDefault}}) {
    SCOPED_TRACE(c.text.value_or("(unset)"));
    EXPECT_EQ(worker_count(c.text, 6), c.workers);
  }
  // Fewer threads than the default's cap: the threads there are.
  EXPECT_EQ(worker_count(std::nullopt, 2), 2);
  EXPECT_EQ(parse_i32("-2147483648"), INT32_MIN);
  EXPECT_EQ(parse_i32("-0"), 0);
  // Even with no threads reported, at least one worker is asked for.
  EXPECT_EQ(worker_count(std::nullopt, 0), 1);
}

// The environment belongs to the whole process, so the variables are cleared before the test, in
// case the caller's shell set them, and again after it, so later tests do not inherit its values.
class EnvironmentGuard {
 public:
  EnvironmentGuard() {
    for (const char* name :
         {kWorkersVariable, kSearchLogVariable, kCoreOptimisationVariable, kSeedVariable}) {
      unsetenv(name);
    }
  }
  ~EnvironmentGuard() {
    for (const char* name :
         {kWorkersVariable, kSearchLogVariable, kCoreOptimisationVariable, kSeedVariable}) {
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
  EXPECT_FALSE(plain.has_random_seed());
  EXPECT_EQ(plain.linearization_level(), 2);
  EXPECT_EQ(plain.num_workers(),
            std::min(cp_sat::platform::available_threads(), kDefaultWorkersAtMost));

  setenv(kWorkersVariable, "3", 1);
  // Being set is what turns the log on: "0" enables it too.
  setenv(kSearchLogVariable, "0", 1);
  setenv(kCoreOptimisationVariable, "", 1);
  setenv(kSeedVariable, "7", 1);
  const cp_sat::SatParameters tuned = solver_parameters(2.5);
  EXPECT_EQ(tuned.max_time_in_seconds(), 2.5);
  EXPECT_TRUE(tuned.log_search_progress());
  EXPECT_TRUE(tuned.has_optimize_with_core());
  EXPECT_TRUE(tuned.optimize_with_core());
  EXPECT_EQ(tuned.linearization_level(), 2);
  EXPECT_EQ(tuned.num_workers(), 3);
  EXPECT_EQ(tuned.random_seed(), 7);

  // Overwrites the "7"; text that is no number leaves the seed field unset.
  setenv(kSeedVariable, "seven", 1);
  EXPECT_FALSE(solver_parameters(std::nullopt).has_random_seed());
}

}  // namespace
}  // namespace tessaryn::optimizer
