/*
 * Tests the roster store against real files in a temporary folder. For each school the store keeps
 * a latest roster, a log of run results and numbered versions; a version consists of its current
 * roster, its first form and a log of the edits made since. The tests act through the store and
 * then look at the files directly, or damage them first. A recurring check is that the first form
 * with its edits replayed gives the current roster, and that a refused call leaves the files
 * untouched.
 */
#include "persistence/src/stores/file_roster_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "persistence/src/files/stored_record_limit.hpp"
#include "persistence/src/layout/roster_file_paths.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/stores/stored_optimizer_result.hpp"
#include "persistence/tests/support/edited_roster.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using roster::RosterResultSummary;
using roster::RosterSolution;
using testing::contents_of;
using testing::edit_envelope;
using testing::edited_roster;
using testing::put_file;
using testing::rebuilt_version;

const domain::EntityId kSchool = testing::kRosterSchool;

// Only the version differs between summaries, so the order of a listed log can be read from it.
RosterResultSummary summary_for(domain::SchoolVersion version) {
  RosterResultSummary summary;
  summary.version = version;
  summary.status = roster::RosterStatus::Feasible;
  summary.sessions_placed = 3;
  summary.sessions_total = 4;
  return summary;
}

class FileRosterStoreTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use store_ without
  // checking it for null.
  void SetUp() override {
    auto opened = FileRosterStore::open(disk_, folder_.path() / "data" / "rosters");
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    store_ = std::move(*opened);
  }

  // Applies edits `from` + 1 to `to` of run `run` to saved version `version`.
  void append_edits(domain::SchoolVersion version, int run, std::uint64_t from, std::uint64_t to) {
    // Each edit is passed together with the roster that results from it. The range must continue
    // the stored log: with one edit present, from 1 to 2 appends just edit 2, while starting again
    // at 0 would be refused as a conflict.
    for (std::uint64_t number = from + 1; number <= to; ++number) {
      auto appended =
          store_->append_edit(kSchool, version, edit_envelope(number), edited_roster(run, number));
      ASSERT_TRUE(appended.has_value()) << appended.error().message();
    }
  }

  // The roster, first form and edit log of a saved version, as stored.
  std::vector<std::string> version_files(domain::SchoolVersion version) const {
    return {contents_of(paths_.version(kSchool, version)),
            contents_of(paths_.genesis(kSchool, version)),
            contents_of(paths_.edit_log(kSchool, version))};
  }

  // The order of these members matters. paths_ is initialised from folder_, and store_, opened on
  // disk_, is destroyed before it.
  testing::TemporaryFolder folder_;
  PosixFileSystem disk_;
  RosterFilePaths paths_{folder_.path() / "data" / "rosters"};
  std::unique_ptr<FileRosterStore> store_;
};

TEST_F(FileRosterStoreTest, MissingFilesReadAsNothing) {
  // Opening the store has already created the root folder, although nothing has been saved.
  EXPECT_TRUE(std::filesystem::is_directory(paths_.root()));
  EXPECT_EQ(store_->load_latest(kSchool).value(), std::nullopt);
  EXPECT_EQ(store_->load_version(kSchool, 3).value(), std::nullopt);
  EXPECT_FALSE(store_->has_version(kSchool, 3).value());
  EXPECT_EQ(store_->load_genesis(kSchool, 3).value(), std::nullopt);
  EXPECT_TRUE(store_->list_edits(kSchool, 3).value().empty());
  EXPECT_TRUE(store_->list_results(kSchool).value().empty());
  // Deleting what does not exist counts as success, and neither the lookups nor the deletes leave
  // a file or folder behind.
  EXPECT_TRUE(store_->delete_school(kSchool).has_value());
  EXPECT_TRUE(store_->delete_version(kSchool, 3).has_value());
  EXPECT_TRUE(store_->delete_latest(kSchool).has_value());
  EXPECT_TRUE(std::filesystem::is_empty(paths_.root()));
}

TEST_F(FileRosterStoreTest, LatestRosterAndRunLogRoundTrip) {
  ASSERT_TRUE(store_->save_latest(kSchool, edited_roster(1, 2)).has_value());
  EXPECT_EQ(store_->load_latest(kSchool).value(), edited_roster(1, 2));
  // The roster file is the pretty form to the byte, whereas the run log below holds one compact
  // record per line, each ended by a newline.
  EXPECT_EQ(contents_of(paths_.latest(kSchool)),
            RosterSolution::write_json_pretty(edited_roster(1, 2)).value());

  ASSERT_TRUE(store_->append_result(kSchool, summary_for(3)).has_value());
  ASSERT_TRUE(store_->append_result(kSchool, summary_for(5)).has_value());
  EXPECT_EQ(store_->list_results(kSchool).value(),
            (std::vector<RosterResultSummary>{summary_for(3), summary_for(5)}));
  EXPECT_EQ(contents_of(paths_.run_log(kSchool)),
            RosterResultSummary::write_json(summary_for(3)).value() + "\n" +
                RosterResultSummary::write_json(summary_for(5)).value() + "\n");

  ASSERT_TRUE(store_->delete_latest(kSchool).has_value());
  EXPECT_EQ(store_->load_latest(kSchool).value(), std::nullopt);
  // The run log is independent of the latest roster, so both results outlive its deletion.
  EXPECT_EQ(store_->list_results(kSchool).value().size(), 2u);
}

TEST_F(FileRosterStoreTest, DamagedFilesAreErrorsOfTheirOwn) {
  // A lone brace is readable text but incomplete JSON. The byte 0xff further down can't occur in
  // UTF-8, and that failure is reported with the prefix for reading, not the one for parsing.
  put_file(paths_.latest(kSchool), "{");
  EXPECT_EQ(store_->load_latest(kSchool).error().kind(), PersistenceError::Kind::Other);
  put_file(paths_.latest(kSchool), "\xff");
  EXPECT_TRUE(store_->load_latest(kSchool).error().message().starts_with("io: "));

  ASSERT_TRUE(store_->append_result(kSchool, summary_for(3)).has_value());
  // The temporary stream closes at the end of the statement, so the broken line is on disk before
  // the next append. Appending does not parse earlier lines and still succeeds; listing then fails
  // as a whole instead of skipping the bad line.
  std::ofstream(paths_.run_log(kSchool), std::ios::app) << "{\"version\": \n";
  ASSERT_TRUE(store_->append_result(kSchool, summary_for(4)).has_value());
  auto listed = store_->list_results(kSchool);
  ASSERT_FALSE(listed.has_value());
  EXPECT_TRUE(listed.error().message().starts_with("json: ")) << listed.error().message();
}

TEST_F(FileRosterStoreTest, ASavedVersionKeepsItsFirstFormAndItsEdits) {
  ASSERT_TRUE(store_->save_version(kSchool, 7, edited_roster(1, 0)).has_value());
  EXPECT_EQ(store_->load_version(kSchool, 7).value(), edited_roster(1, 0));
  EXPECT_EQ(store_->load_genesis(kSchool, 7).value(), edited_roster(1, 0));
  EXPECT_FALSE(std::filesystem::exists(paths_.edit_log(kSchool, 7)));

  append_edits(7, 1, 0, 3);
  // Every edit replaces the version's roster, while the first form stays as saved. Replaying edits
  // 1 to 3 on that form must arrive at the same roster.
  EXPECT_EQ(store_->load_version(kSchool, 7).value(), edited_roster(1, 3));
  EXPECT_EQ(store_->load_genesis(kSchool, 7).value(), edited_roster(1, 0));
  auto edits = store_->list_edits(kSchool, 7).value();
  ASSERT_EQ(edits.size(), 3u);
  for (std::uint64_t seq = 1; seq <= 3; ++seq) EXPECT_EQ(edits[seq - 1].seq, seq);
  EXPECT_EQ(rebuilt_version(*store_, 7), edited_roster(1, 3));

  // Saved again, the version starts afresh.
  ASSERT_TRUE(store_->save_version(kSchool, 7, edited_roster(2, 0)).has_value());
  EXPECT_EQ(store_->load_genesis(kSchool, 7).value(), edited_roster(2, 0));
  EXPECT_TRUE(store_->list_edits(kSchool, 7).value().empty());
  // Numbering starts at 1 again because the log was emptied. Had the three old edits remained, the
  // next number would be 4 and this edit would be refused.
  append_edits(7, 2, 0, 1);
  EXPECT_EQ(rebuilt_version(*store_, 7), edited_roster(2, 1));
}

TEST_F(FileRosterStoreTest, AnEditMustCarryTheNextSequenceNumber) {
  ASSERT_TRUE(store_->save_version(kSchool, 7, edited_roster(1, 0)).has_value());
  append_edits(7, 1, 0, 1);
  const std::string log = contents_of(paths_.edit_log(kSchool, 7));
  const std::string roster = contents_of(paths_.version(kSchool, 7));
  // One edit is stored, so the next number is 2. Number 1 would repeat an edit and number 3 would
  // leave a gap; the conflict reports the expected number first, then the one given.
  for (const std::uint64_t seq : {1u, 3u}) {
    auto refused = store_->append_edit(kSchool, 7, edit_envelope(2, seq), edited_roster(1, 2));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), PersistenceError::conflict(2, seq));
  }
  EXPECT_EQ(contents_of(paths_.edit_log(kSchool, 7)), log);
  EXPECT_EQ(contents_of(paths_.version(kSchool, 7)), roster);

  // Blank lines do not count; a malformed line counts, though the log then no longer lists.
  std::ofstream(paths_.edit_log(kSchool, 7), std::ios::app) << "\n  \r\n";
  // The log now has one edit and two blank lines, and 2 is still the next number.
  append_edits(7, 1, 1, 2);
  std::ofstream(paths_.edit_log(kSchool, 7), std::ios::app) << "not an edit\n";
  // Two edits and the malformed line make three counted lines, so 4 is expected and 3 is refused.
  EXPECT_EQ(store_->append_edit(kSchool, 7, edit_envelope(3), edited_roster(1, 3)).error(),
            PersistenceError::conflict(4, 3));
  EXPECT_EQ(store_->list_edits(kSchool, 7).error().kind(), PersistenceError::Kind::Other);
}

TEST_F(FileRosterStoreTest, AnEditOfAVersionWithoutRosterIsNotFoundAndWritesNothing) {
  // The roster check has to come before any write, or a stray log or folder would be left for a
  // version that does not exist.
  auto refused = store_->append_edit(kSchool, 7, edit_envelope(1), edited_roster(1, 1));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), PersistenceError::not_found());
  EXPECT_EQ(refused.error().message(), "school not found");
  EXPECT_TRUE(std::filesystem::is_empty(paths_.root()));
}

TEST_F(FileRosterStoreTest, AFirstFormIsMadeOnlyForAVersionWithoutEdits) {
  // A version stored without its first form: the first edit keeps the roster as first form.
  std::filesystem::create_directories(paths_.versions_folder(kSchool));
  // Writing the file directly goes round save_version, which would have stored a first form as
  // well.
  put_file(paths_.version(kSchool, 7),
           RosterSolution::write_json_pretty(edited_roster(1, 0)).value());
  append_edits(7, 1, 0, 1);
  // The first form is the roster from before the edit, so it has to be copied before the edited
  // roster replaces the file. Taken afterwards, it would already contain edit 1, and a replay
  // would apply that edit twice.
  EXPECT_EQ(store_->load_genesis(kSchool, 7).value(), edited_roster(1, 0));
  EXPECT_EQ(rebuilt_version(*store_, 7), edited_roster(1, 1));

  // With edits but no first form, the roster already holds them: copying it would replay them
  // twice, so the version goes on as its roster file.
  std::filesystem::remove(paths_.genesis(kSchool, 7));
  append_edits(7, 1, 1, 2);
  EXPECT_EQ(store_->load_genesis(kSchool, 7).value(), std::nullopt);
  EXPECT_EQ(rebuilt_version(*store_, 7), edited_roster(1, 2));
}

TEST_F(FileRosterStoreTest, DeletesAVersionWhateverIsLeftOfIt) {
  ASSERT_TRUE(store_->save_version(kSchool, 7, edited_roster(1, 0)).has_value());
  append_edits(7, 1, 0, 2);
  ASSERT_TRUE(store_->save_version(kSchool, 8, edited_roster(2, 0)).has_value());
  EXPECT_TRUE(store_->has_version(kSchool, 7).value());
  ASSERT_TRUE(store_->delete_version(kSchool, 7).has_value());
  EXPECT_FALSE(store_->has_version(kSchool, 7).value());
  EXPECT_TRUE(store_->has_version(kSchool, 8).value());
  EXPECT_EQ(rebuilt_version(*store_, 7), std::nullopt);
  EXPECT_TRUE(store_->list_edits(kSchool, 7).value().empty());
  EXPECT_EQ(rebuilt_version(*store_, 8), edited_roster(2, 0));

  // Version 9 has an edit log but no roster, so deletion must not stop when it finds the roster
  // missing.
  put_file(paths_.edit_log(kSchool, 9), "left over\n");
  ASSERT_TRUE(store_->delete_version(kSchool, 9).has_value());
  EXPECT_FALSE(std::filesystem::exists(paths_.edit_log(kSchool, 9)));
}

TEST_F(FileRosterStoreTest, DeleteSchoolRemovesEverythingOfThatSchoolOnly) {
  const domain::EntityId other =
      domain::EntityId::parse("2b3c4d5e-0000-4000-8000-000000000001").value();
  // Both schools get the same roster and the same version number, which leaves the id as the only
  // thing that separates their files.
  for (const domain::EntityId& school : {kSchool, other}) {
    ASSERT_TRUE(store_optimizer_result(*store_, school, edited_roster(1, 0), summary_for(7)));
  }
  ASSERT_TRUE(store_->delete_school(kSchool).has_value());
  EXPECT_EQ(store_->load_latest(kSchool).value(), std::nullopt);
  EXPECT_TRUE(store_->list_results(kSchool).value().empty());
  EXPECT_FALSE(std::filesystem::exists(paths_.versions_folder(kSchool)));
  EXPECT_EQ(store_->load_latest(other).value(), edited_roster(1, 0));
  EXPECT_EQ(store_->load_version(other, 7).value(), edited_roster(1, 0));
  EXPECT_EQ(store_->list_results(other).value().size(), 1u);
}

// A run's record is its saved version and its run log line; only the latest result replaces
// the latest roster as well.
TEST_F(FileRosterStoreTest, ARunRecordLeavesTheLatestRosterToTheLatestResult) {
  // The version to save under is taken from the summary: summary_for(3) puts the roster in version
  // 3.
  ASSERT_TRUE(store_run_record(*store_, kSchool, edited_roster(1, 0), summary_for(3)));
  EXPECT_EQ(store_->load_version(kSchool, 3).value(), edited_roster(1, 0));
  EXPECT_EQ(store_->list_results(kSchool).value(), std::vector{summary_for(3)});
  EXPECT_EQ(store_->load_latest(kSchool).value(), std::nullopt);

  ASSERT_TRUE(store_optimizer_result(*store_, kSchool, edited_roster(2, 0), summary_for(5)));
  EXPECT_EQ(store_->load_version(kSchool, 5).value(), edited_roster(2, 0));
  EXPECT_EQ(store_->list_results(kSchool).value(),
            (std::vector<RosterResultSummary>{summary_for(3), summary_for(5)}));
  EXPECT_EQ(store_->load_latest(kSchool).value(), edited_roster(2, 0));
}

TEST_F(FileRosterStoreTest, ARosterWithoutJsonFormWritesNothing) {
  RosterSolution unwritable = edited_roster(1, 0);
  // JSON has no number for infinity, so the roster fails while it is being turned into text.
  unwritable.metadata.objective_value = std::numeric_limits<double>::infinity();
  EXPECT_EQ(store_->save_latest(kSchool, unwritable).error().kind(), PersistenceError::Kind::Other);
  EXPECT_FALSE(store_->save_version(kSchool, 7, unwritable).has_value());
  // Not even the school's folder of versions exists, which means the text must be produced before
  // any folder is created.
  EXPECT_TRUE(std::filesystem::is_empty(paths_.root()));
}

// A roster or an edit too large to store is refused before the version changes in any way.
TEST_F(FileRosterStoreTest, ARosterOrEditTooLargeToStoreLeavesTheVersionAsItWas) {
  ASSERT_TRUE(store_->save_version(kSchool, 7, edited_roster(1, 0)).has_value());
  append_edits(7, 1, 0, 2);
  // Taken after two edits, when the roster, the first form and the log all have content, so a
  // change to any one of them would be noticed.
  const std::vector<std::string> before = version_files(7);

  RosterSolution too_large = edited_roster(1, 2);
  // A reference, so the ids added below go into too_large itself. The loop stops at the limit
  // divided by 40; at about 45 bytes each, the ids alone come to roughly 1.1 times the limit.
  auto& teachers = too_large.on_call_sessions.front().teacher_ids;
  // Each id takes some 45 bytes of the pretty form.
  for (std::uint64_t number = 1; teachers.size() < kMaxStoredRecordBytes / 40; ++number) {
    teachers.push_back(testing::teacher_number(number));
  }
  roster::RosterEditEnvelope long_edit = edit_envelope(3);
  // The actor alone is as long as the limit, and the other fields and the JSON syntax push the
  // record over it.
  long_edit.actor = std::string(kMaxStoredRecordBytes, 'a');
  // The three calls cover an oversized roster being saved, a small edit with an oversized roster,
  // and an oversized edit with a small roster. In the second case the edit itself would fit, so
  // both sizes must be checked before the log is appended to; otherwise the log would hold an edit
  // that the roster lacks.
  const std::vector<std::expected<void, PersistenceError>> refusals = {
      store_->save_version(kSchool, 7, too_large),
      store_->append_edit(kSchool, 7, edit_envelope(3), too_large),
      store_->append_edit(kSchool, 7, long_edit, edited_roster(1, 3)),
  };
  for (const auto& refused : refusals) {
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().message().starts_with("a stored record may take at most "))
        << refused.error().message();
  }
  // Compared inside EXPECT_TRUE, a mismatch prints this short message and not the contents of the
  // files.
  EXPECT_TRUE(version_files(7) == before) << "the version's files changed";
  EXPECT_EQ(rebuilt_version(*store_, 7), edited_roster(1, 2));
}

}  // namespace
}  // namespace tessaryn::persistence
