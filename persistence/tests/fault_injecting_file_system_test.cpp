/*
 * Exercises a file system wrapper that numbers mutating calls from one, fails the planned ones and
 * passes the others on to a real disk. The tests run one fixed script of four steps, then compare
 * the outcome of each step with what really lies in the folder. The step count runs on from call
 * to call, so a wrapper serves one script and must be reset before it can run another.
 */
#include "persistence/tests/support/fault_injecting_file_system.hpp"

#include <gtest/gtest.h>

#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence::testing {
namespace {

class FaultInjectingFileSystemTest : public ::testing::Test {
 protected:
  // Four mutating steps, with a read between them that is not counted.
  std::vector<bool> run_steps(FaultInjectingFileSystem& files) {
    const auto log = folder_.path() / "log";
    std::vector<bool> outcomes;
    outcomes.push_back(files.create_directories(folder_.path() / "sub").has_value());
    outcomes.push_back(files.append_to_file(log, "abcdef\n").has_value());
    (void)files.read_file(log);
    outcomes.push_back(files.write_file(folder_.path() / "f.tmp", "123456").has_value());
    outcomes.push_back(
        files.rename_replacing(folder_.path() / "f.tmp", folder_.path() / "f").has_value());
    return outcomes;
  }

  TemporaryFolder folder_;
  PosixFileSystem real_;
};

TEST_F(FaultInjectingFileSystemTest, FailsFromThePlannedStepOn) {
  FaultInjectingFileSystem files(real_, {.fail_at_step = 2});
  EXPECT_EQ(run_steps(files), (std::vector<bool>{true, false, false, false}));
  EXPECT_TRUE(files.has_failed());
  // Refused steps are recorded too: the list holds four entries although only the first step
  // succeeded. Entry 1 is step 2, the append.
  ASSERT_EQ(files.steps().size(), 4u);
  EXPECT_EQ(files.steps()[1], "append " + (folder_.path() / "log").string());
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "log"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "f"));
}

TEST_F(FaultInjectingFileSystemTest, CanFailOneStepOnly) {
  // Only the write of step 3 is made to fail. The fifth mutating call, after the script, succeeds
  // and so shows that the fault does not last.
  FaultInjectingFileSystem files(real_, {.fail_at_step = 3, .fail_later_steps = false});
  EXPECT_EQ(run_steps(files), (std::vector<bool>{true, true, false, false}))
      << "the rename finds no temporary file";
  auto error = files.write_file(folder_.path() / "g", "x");
  EXPECT_TRUE(error.has_value());
}

TEST_F(FaultInjectingFileSystemTest, TornWritesLeaveHalfTheBytes) {
  FaultInjectingFileSystem append_fails(real_, {.fail_at_step = 2, .torn = true});
  run_steps(append_fails);
  // The append carries seven bytes including the newline, and half of that rounds down to three.
  EXPECT_EQ(contents_of(folder_.path() / "log"), "abc");

  std::filesystem::remove(folder_.path() / "log");
  FaultInjectingFileSystem write_fails(real_, {.fail_at_step = 3, .torn = true});
  auto error = run_steps(write_fails);
  EXPECT_EQ(contents_of(folder_.path() / "f.tmp"), "123");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "f"));

  // An empty plan injects no fault, and the record of steps starts again: four entries afterwards,
  // not eight.
  write_fails.reset({});
  EXPECT_EQ(run_steps(write_fails), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(write_fails.steps().size(), 4u);
}

}  // namespace
}  // namespace tessaryn::persistence::testing
