#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "persistence/src/layout/roster_file_paths.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/stores/file_roster_store.hpp"
#include "persistence/tests/support/edited_roster.hpp"
#include "persistence/tests/support/fault_injecting_file_system.hpp"
#include "persistence/tests/support/file_step_cuts.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

// Each writing operation of the roster store, cut off at every one of its file steps (the step
// failing, and every later one as after a crash, whole or torn), then: the saved version
// rebuilds as before or after the operation, the next write succeeds, and it rebuilds again to
// what that write stored.
namespace tessaryn::persistence {
namespace {

using roster::RosterSolution;
using testing::edit_envelope;
using testing::edited_roster;
using testing::rebuilt_version;

const domain::EntityId kSchool = testing::kRosterSchool;
constexpr domain::SchoolVersion kVersion = 7;

using Operation = std::function<bool(RosterStore&)>;
// Writes the rosters an operation starts from; may also change files below the root directly.
using Fill = std::function<bool(RosterStore&, const RosterFilePaths&)>;

// Runs `check` on a fresh store after the operation was cut off at each of its file steps,
// starting from the rosters `fill` wrote without faults.
void for_each_cut(const Fill& fill, const Operation& operation,
                  const std::function<void(RosterStore&)>& check) {
  testing::TemporaryFolder original;
  PosixFileSystem disk;
  {
    FileRosterStore store(disk, original.path());
    ASSERT_TRUE(fill(store, RosterFilePaths(original.path())));
  }
  testing::for_each_cut(
      original.path(),
      [&](FileSystem& files, const std::filesystem::path& folder) {
        FileRosterStore store(files, folder);
        return operation(store);
      },
      [&](const std::filesystem::path& folder) {
        FileRosterStore store(disk, folder);
        check(store);
      });
}

bool save_run(RosterStore& store, int run) {
  return store.save_version(kSchool, kVersion, edited_roster(run, 0)).has_value();
}

bool append_edit(RosterStore& store, int run, std::uint64_t number) {
  return store.append_edit(kSchool, kVersion, edit_envelope(number), edited_roster(run, number))
      .has_value();
}

// Run 1 saved with two hand edits.
bool run_one_with_two_edits(RosterStore& store, const RosterFilePaths&) {
  return save_run(store, 1) && append_edit(store, 1, 1) && append_edit(store, 1, 2);
}

// The next edit as the command services make it: resolved against the rebuilt version and
// numbered after the edits the rebuild used. `teacher` is one no earlier edit put on call.
void expect_next_edit_lands(RosterStore& store, std::uint64_t teacher) {
  const auto before = rebuilt_version(store, kVersion);
  ASSERT_TRUE(before.has_value());
  const std::uint64_t stored = store.list_edits(kSchool, kVersion).value().size();
  const roster::RosterEditEnvelope envelope = edit_envelope(teacher, stored + 1);
  RosterSolution after = *before;
  ASSERT_TRUE(roster::apply_edit_to_solution(after, envelope.event));
  auto appended = store.append_edit(kSchool, kVersion, envelope, after);
  ASSERT_TRUE(appended.has_value()) << appended.error().message();
  EXPECT_EQ(rebuilt_version(store, kVersion), after);
  EXPECT_EQ(store.load_version(kSchool, kVersion).value(), after);
}

TEST(RosterStoreCrashTest, ACutSaveVersionLeavesTheOldVersionOrTheNewOne) {
  for_each_cut(
      run_one_with_two_edits, [](RosterStore& store) { return save_run(store, 2); },
      [](RosterStore& store) {
        const auto rebuilt = rebuilt_version(store, kVersion);
        EXPECT_TRUE(rebuilt == edited_roster(1, 2) || rebuilt == edited_roster(2, 0));
        expect_next_edit_lands(store, 100);
        ASSERT_TRUE(save_run(store, 2));
        EXPECT_EQ(rebuilt_version(store, kVersion), edited_roster(2, 0));
        expect_next_edit_lands(store, 101);
      });
}

TEST(RosterStoreCrashTest, ACutEditIsStoredWholeOrNotAtAll) {
  // Edited without a first form: the roster file holds the edits (a save_version cut off).
  const Fill edited_without_first_form = [](RosterStore& store, const RosterFilePaths& paths) {
    return save_run(store, 1) && append_edit(store, 1, 1) &&
           std::filesystem::remove(paths.genesis(kSchool, kVersion));
  };
  for (const auto& [name, fill, edits_before] :
       {std::tuple{"with a first form", Fill(run_one_with_two_edits), 2},
        std::tuple{"without a first form", edited_without_first_form, 1}}) {
    SCOPED_TRACE(name);
    const std::uint64_t before = static_cast<std::uint64_t>(edits_before);
    for_each_cut(
        fill, [&](RosterStore& store) { return append_edit(store, 1, before + 1); },
        [&](RosterStore& store) {
          const auto rebuilt = rebuilt_version(store, kVersion);
          EXPECT_TRUE(rebuilt == edited_roster(1, before) ||
                      rebuilt == edited_roster(1, before + 1));
          expect_next_edit_lands(store, 100);
          expect_next_edit_lands(store, 101);
        });
  }
}

TEST(RosterStoreCrashTest, AnEditAfterASaveVersionCutBeforeItsFirstFormReplaysOnce) {
  testing::TemporaryFolder folder;
  PosixFileSystem disk;
  FileRosterStore store(disk, folder.path());
  ASSERT_TRUE(run_one_with_two_edits(store, RosterFilePaths(folder.path())));
  {
    // Steps: the folder, the first form's removal, the edit log's removal.
    testing::FaultInjectingFileSystem faulty(disk, {.fail_at_step = 3});
    FileRosterStore crashing(faulty, folder.path());
    ASSERT_FALSE(save_run(crashing, 2));
  }
  ASSERT_EQ(store.load_genesis(kSchool, kVersion).value(), std::nullopt);
  ASSERT_EQ(store.list_edits(kSchool, kVersion).value().size(), 2u);
  expect_next_edit_lands(store, 100);
  EXPECT_EQ(store.load_genesis(kSchool, kVersion).value(), std::nullopt);
}

TEST(RosterStoreCrashTest, ACutDeleteVersionLeavesTheVersionOrNothing) {
  for_each_cut(
      run_one_with_two_edits,
      [](RosterStore& store) { return store.delete_version(kSchool, kVersion).has_value(); },
      [](RosterStore& store) {
        const auto rebuilt = rebuilt_version(store, kVersion);
        EXPECT_TRUE(rebuilt == edited_roster(1, 2) || rebuilt == std::nullopt);
        ASSERT_TRUE(store.delete_version(kSchool, kVersion).has_value());
        EXPECT_EQ(rebuilt_version(store, kVersion), std::nullopt);
        EXPECT_TRUE(store.list_edits(kSchool, kVersion).value().empty());
      });
}

}  // namespace
}  // namespace tessaryn::persistence
