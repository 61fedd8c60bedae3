/*
 * Finds out how many mutating steps an operation takes by running it once without faults, then
 * replays it with a fault at each of those steps. The replays rely on the operation taking the
 * same steps on equal copies of the folder.
 */
#include "persistence/tests/support/file_step_cuts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/tests/support/fault_injecting_file_system.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence::testing {
namespace {

// Copying a stored folder is much faster than writing its history again.
void copy_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace

void for_each_cut(const std::filesystem::path& original, const CutOperation& operation,
                  const CutCheck& check) {
  PosixFileSystem disk;
  std::size_t steps = 0;
  {
    TemporaryFolder counted;
    copy_folder(original, counted.path());
    FaultInjectingFileSystem counting(disk);
    // A failed assertion returns from for_each_cut, so no cuts are tried, but the calling test
    // goes on.
    ASSERT_TRUE(operation(counting, counted.path())) << "the operation fails without faults";
    steps = counting.steps().size();
  }
  ASSERT_GE(steps, 1u);
  for (std::size_t step = 1; step <= steps; ++step) {
    // An operation of 3 steps gives 6 runs. For steps other than writes and appends, both runs
    // fail alike.
    for (const bool torn : {false, true}) {
      SCOPED_TRACE("cut at step " + std::to_string(step) + (torn ? ", torn" : ""));
      TemporaryFolder cut;
      copy_folder(original, cut.path());
      FaultInjectingFileSystem faulty(disk, {.fail_at_step = step, .torn = torn});
      // An expectation rather than an assertion, so the check still sees the folder if the
      // operation wrongly reports success.
      EXPECT_FALSE(operation(faulty, cut.path()));
      check(cut.path());
    }
  }
}

}  // namespace tessaryn::persistence::testing
