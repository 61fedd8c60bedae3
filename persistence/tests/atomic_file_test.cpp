/*
 * Checks that a file is replaced through a temporary neighbour, so that its target holds either
 * the old bytes or the new ones. The failure tests wrap the POSIX file system in one that breaks
 * at a chosen step and records the steps taken, then look at the target and at what became of the
 * temporary file.
 */
#include "persistence/src/files/atomic_file.hpp"

#include <gtest/gtest.h>

#include "persistence/src/files/gzip.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/tests/support/fault_injecting_file_system.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using testing::contents_of;
using testing::mode_of;
using testing::put_file;

// The suffix goes after the whole name instead of replacing an extension, and the folder stays the
// same, so the later rename does not have to cross file systems.
TEST(TemporaryPath, IsTheTargetNamePlusTmp) {
  EXPECT_EQ(temporary_path("/d/history/x/head.json"), "/d/history/x/head.json.tmp");
  EXPECT_EQ(temporary_path("/d/history/x/snapshots/12.json.gz"),
            "/d/history/x/snapshots/12.json.gz.tmp");
  EXPECT_EQ(temporary_path("/d/rosters/x/3.genesis.json"), "/d/rosters/x/3.genesis.json.tmp");
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // Must be declared before the target path, whose initializer reads it; members are initialized
  // in declaration order. Each test gets a fresh fixture, hence its own folder.
  testing::TemporaryFolder folder_;
  PosixFileSystem files_;
  std::filesystem::path target_ = folder_.path() / "head.json";
};

TEST_F(AtomicFileTest, ReplacesTheTargetWholeAndPrivate) {
  put_file(target_, "old");
  // A temporary file left by an earlier failed write is truncated and renamed away.
  put_file(temporary_path(target_), "left over from a crash, longer than the new text");
  ASSERT_TRUE(replace_file_atomic(files_, target_, "new").has_value());
  EXPECT_EQ(contents_of(target_), "new");
  EXPECT_EQ(mode_of(target_), 0600u);
  EXPECT_FALSE(std::filesystem::exists(temporary_path(target_)));
}

// Writing through the link would overwrite the file it points to, so the replacement must fail
// with an Io error and leave both files as they were.
TEST_F(AtomicFileTest, RefusesAPlantedSymbolicLinkAtTheTemporaryName) {
  put_file(target_, "old");
  const auto victim = folder_.path() / "victim";
  put_file(victim, "untouched");
  std::filesystem::create_symlink(victim, temporary_path(target_));

  auto result = replace_file_atomic(files_, target_, "new");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), StoreError::Kind::Io);
  EXPECT_EQ(contents_of(victim), "untouched");
  EXPECT_EQ(contents_of(target_), "old");
}

TEST_F(AtomicFileTest, AFailureAtAnyStepKeepsThePreviousContent) {
  for (bool torn : {false, true}) {
    // Steps count from 1: a failure at step 1 records two steps, the failed one and the removal,
    // and a failure at step 2 records three.
    for (std::size_t step : {1, 2}) {
      put_file(target_, "old");
      testing::FaultInjectingFileSystem faulty(files_, {.fail_at_step = step, .torn = torn});
      ASSERT_FALSE(replace_file_atomic(faulty, target_, "new content").has_value());
      EXPECT_EQ(contents_of(target_), "old") << "step " << step;
      // The last step tries to remove the temporary file, and fails as after a crash.
      ASSERT_EQ(faulty.steps().size(), step + 1);
      EXPECT_EQ(faulty.steps().back(), "remove " + temporary_path(target_).string());
    }
  }
  // The next write after a torn one succeeds and leaves no temporary file.
  ASSERT_TRUE(replace_file_atomic(files_, target_, "new content").has_value());
  EXPECT_EQ(contents_of(target_), "new content");
  EXPECT_FALSE(std::filesystem::exists(temporary_path(target_)));
}

// On a full disk the part written would keep taking the space that the next change needs.
TEST_F(AtomicFileTest, AFailedWriteRemovesWhatItLeftBehind) {
  for (std::size_t step : {1, 2}) {
    put_file(target_, "old");
    // Unlike the test above, only the chosen step fails here, so the removal that follows can
    // succeed.
    testing::FaultInjectingFileSystem faulty(
        files_, {.fail_at_step = step, .torn = true, .fail_later_steps = false});
    ASSERT_FALSE(replace_file_atomic(faulty, target_, "new content").has_value());
    EXPECT_EQ(contents_of(target_), "old") << "step " << step;
    EXPECT_FALSE(std::filesystem::exists(temporary_path(target_))) << "step " << step;
  }
}

TEST_F(AtomicFileTest, GzipTargetHoldsOneMemberOfTheBytes) {
  const auto snapshot = folder_.path() / "200.json.gz";
  ASSERT_TRUE(replace_file_atomic_gzip(files_, snapshot, R"({"id":1})").has_value());
  EXPECT_EQ(gzip_decompress(contents_of(snapshot)).value(), R"({"id":1})");
  EXPECT_EQ(mode_of(snapshot), 0600u);
}

}  // namespace
}  // namespace tessaryn::persistence
