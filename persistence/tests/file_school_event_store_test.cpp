/*
 * Runs the file-backed store against real files in a temporary folder, and checks both what its
 * calls return and the bytes they leave. A school lives in four places: its record, and in its
 * history folder a head, a log with one line per event, and gzip snapshots. The head decides which
 * log lines count; a load starts from a stored state and replays the lines after it up to the
 * head's version. Most tests build a history with the fixture's helpers, damage or remove one of
 * these files by hand, then call the store again. Reports on damage go to a shared stream, which
 * stays empty when nothing is wrong.
 */
#include "persistence/src/stores/file_school_event_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "persistence/src/files/gzip.hpp"
#include "persistence/src/files/stored_record_limit.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/stores/head_file.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/record_lines.hpp"
#include "persistence/tests/support/renamed_school_history.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using domain::EntityId;
using domain::School;
using domain::SchoolMemento;
using domain::SchoolVersion;
using testing::contents_of;
using testing::put_file;
using testing::rename_envelope;
using testing::school_at;
using testing::versions_of;

// Schools from school_at are compared whole with what is loaded under this id, so the fixture has
// to use the id of the shared history.
const EntityId kSchool = testing::kHistorySchool;

// Counts line feeds, not lines: "a\nb" gives 1. A log whose last line was cut short therefore
// counts one fewer, which the tests of torn lines rely on.
std::size_t lines_in(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Holds one opened store over a fresh folder, with helpers that build a history through the store
// and read the files back without it.
class FileSchoolEventStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = FileSchoolEventStore::open(disk_, folder_.path(), diagnostics_);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use store_
    // without checking it for null.
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    store_ = std::move(*opened);
  }

  // Creates the school and takes it to `to` by renames, each of which must succeed.
  void create_at(SchoolVersion to) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
    // fails again at its next expectation.
    ASSERT_TRUE(store_->create(kSchool, school_at(0).to_memento()).has_value());
    append_versions(0, to);
  }

  // `from` has to be the school's current version and is not appended itself: (0, 3) appends
  // versions 1, 2 and 3, and equal arguments append nothing. Each step passes the event and the
  // whole school after it, both for the same version.
  void append_versions(SchoolVersion from, SchoolVersion to) {
    for (SchoolVersion version = from + 1; version <= to; ++version) {
      ASSERT_TRUE(
          store_->append(kSchool, rename_envelope(version), school_at(version).to_memento()))
          << version;
    }
  }

  // Reads the head from disk instead of asking the store, so a test sees what was really written.
  // Both value() calls have to succeed: use it only where a readable head is expected.
  HeadFile head() {
    return read_record_file(disk_, paths_.head(kSchool), head_file_record()).value().value();
  }

  // Compares the number and the content separately, so a replay that stops one line early or late
  // is caught even if the version reported is right.
  void expect_loads(SchoolVersion version) {
    auto loaded = store_->load(kSchool);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_EQ(loaded->version, version);
    EXPECT_EQ(loaded->school, school_at(version));
  }

  // Writes a record and nothing else: no head, log or snapshot. This is the starting point for the
  // tests in which the store has to build the history itself.
  void put_record(const EntityId& id, const std::string& name) {
    ASSERT_TRUE(write_record_atomic(disk_, paths_.record(id), school_memento_record(),
                                    School(id, name).to_memento()));
  }

  std::vector<std::string> history_folder_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(paths_.history_folder())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::ranges::sort(names);
    return names;
  }

  // The order of these members matters: paths_ is built from folder_, and store_ comes last so
  // that it is destroyed before the disk, the stream and the folder it was opened with.
  testing::TemporaryFolder folder_;
  PosixFileSystem disk_;
  SchoolFilePaths paths_{folder_.path()};
  std::ostringstream diagnostics_;
  std::unique_ptr<FileSchoolEventStore> store_;
};

TEST_F(FileSchoolEventStoreTest, OpenMakesTheTwoFolders) {
  EXPECT_TRUE(std::filesystem::is_directory(paths_.schools_folder()));
  EXPECT_TRUE(std::filesystem::is_directory(paths_.history_folder()));

  // No folder can be made below a regular file, so opening there has to come back as an Io error.
  put_file(folder_.path() / "blocked", "");
  auto blocked = FileSchoolEventStore::open(disk_, folder_.path() / "blocked", diagnostics_);
  ASSERT_FALSE(blocked.has_value());
  EXPECT_EQ(blocked.error().kind(), StoreError::Kind::Io);
}

TEST_F(FileSchoolEventStoreTest, CreatesLoadsAndAppends) {
  create_at(0);
  expect_loads(0);
  // Version 0 is the school as created, which no event describes: the log is there but empty, and
  // the state is in snapshot 0.
  EXPECT_EQ(contents_of(paths_.event_log(kSchool)), "");
  EXPECT_TRUE(std::filesystem::exists(paths_.snapshot(kSchool, 0)));

  append_versions(0, 3);
  expect_loads(3);
  // Compares the exact text, so key order, indentation and the missing final line feed are all
  // part of the head's format. The snapshot version is still 0 because three appends do not reach
  // the next snapshot.
  EXPECT_EQ(contents_of(paths_.head(kSchool)),
            "{\n  \"version\": 3,\n  \"last_snapshot_version\": 0\n}");
  // The record is rewritten by each append too, and has to hold the state at the head, not the one
  // the school was created with.
  auto record = read_record_file(disk_, paths_.record(kSchool), school_memento_record());
  EXPECT_EQ(record.value().value(), school_at(3).to_memento());
  EXPECT_TRUE(diagnostics_.str().empty()) << diagnostics_.str();
}

TEST_F(FileSchoolEventStoreTest, CreateRefusesAnExistingSchoolAndCleansAnUnfinishedOne) {
  // One state of the folder before the create, and whether the create has to refuse it.
  struct Case {
    std::string name;
    std::string record{};  // empty: none
    std::string log{};     // with `history`: the log's content
    bool history = false;
    bool head = false;
    bool refused = true;
  };
  // Any one sign of a finished school is enough to refuse: a record, even one that does not parse,
  // a log with content, or a head. A history folder with an empty log and no head is what a
  // stopped create leaves, and may be replaced.
  const std::vector<Case> cases = {
      {.name = "record", .record = "keep", .refused = true},
      {.name = "history with changes", .log = "keep\n", .history = true, .refused = true},
      {.name = "history with a head", .history = true, .head = true, .refused = true},
      {.name = "unfinished create", .history = true, .refused = false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case gets its own folder and store, so the files of one case cannot decide the next.
    testing::TemporaryFolder folder;
    const SchoolFilePaths paths(folder.path());
    auto store = FileSchoolEventStore::open(disk_, folder.path(), diagnostics_).value();
    if (!test.record.empty()) put_file(paths.record(kSchool), test.record);
    if (test.history) {
      std::filesystem::create_directories(paths.snapshots_folder(kSchool));
      // This is no gzip data. In the unfinished case the load further down succeeds only if the
      // create replaced it with a real snapshot 0.
      put_file(paths.snapshot(kSchool, 0), "left by a create that stopped");
      put_file(paths.event_log(kSchool), test.log);
    }
    if (test.head) put_file(paths.head(kSchool), "[0, 0]");

    auto created = store->create(kSchool, school_at(0).to_memento());
    if (test.refused) {
      ASSERT_FALSE(created.has_value());
      EXPECT_EQ(created.error().message(), "school " + kSchool.to_string() + " already exists");
      // A refused create must leave the existing files as they were, byte for byte.
      if (!test.record.empty()) {
        EXPECT_EQ(contents_of(paths.record(kSchool)), test.record);
      }
      if (test.history) {
        EXPECT_EQ(contents_of(paths.event_log(kSchool)), test.log);
      }
    } else {
      ASSERT_TRUE(created.has_value()) << created.error().message();
      auto loaded = store->load(kSchool);
      ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
      EXPECT_EQ(loaded->school, school_at(0));
    }
  }
}

TEST_F(FileSchoolEventStoreTest, NotFoundOnlyWhenTheSchoolLeftNothingBehind) {
  auto missing = store_->load(kSchool);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), PersistenceError::not_found());
  EXPECT_EQ(store_->list_events(kSchool, {}, {}).error(), PersistenceError::not_found());
  EXPECT_EQ(store_->load_at(kSchool, 0).error(), PersistenceError::not_found());

  // What a create that stopped early leaves is no school either.
  std::filesystem::create_directories(paths_.snapshots_folder(kSchool));
  // An empty log beside a snapshot folder, with neither head nor record, has to be answered as if
  // the folder were not there.
  put_file(paths_.event_log(kSchool), "");
  EXPECT_EQ(store_->load(kSchool).error(), PersistenceError::not_found());

  std::filesystem::remove_all(paths_.history(kSchool));
  create_at(2);
  // The cases build on one another. The first removes head and record, and the record stays away
  // for the other two, so the store cannot start a new history from it. The log still holds two
  // events, which makes this damage and not a missing school. The later heads lack a key or hold a
  // negative version.
  for (const std::string damaged_head : {"", "{\"version\": 1}", "[2, -1]"}) {
    SCOPED_TRACE(damaged_head);
    if (damaged_head.empty()) {
      std::filesystem::remove(paths_.head(kSchool));
      std::filesystem::remove(paths_.record(kSchool));
    } else {
      put_file(paths_.head(kSchool), damaged_head);
    }
    auto damaged = store_->load(kSchool);
    ASSERT_FALSE(damaged.has_value());
    // Callers tell the two situations apart by the kind: a damaged school reported as not found
    // would look as if it could be created again.
    EXPECT_EQ(damaged.error().kind(), PersistenceError::Kind::Other);
    EXPECT_TRUE(damaged.error().message().starts_with("damaged history of school"))
        << damaged.error().message();
  }
}

TEST_F(FileSchoolEventStoreTest, HeadFileReadsItsArrayFormAndSkipsOtherKeys) {
  create_at(2);
  // In the array form the version comes first and the last snapshot second. In the object form the
  // keys may come in any order, and an unknown one is skipped.
  for (const std::string text :
       {"[2, 0]", "{\"note\": 1, \"last_snapshot_version\": 0, \"version\": 2}"}) {
    put_file(paths_.head(kSchool), text);
    EXPECT_EQ(head(), (HeadFile{.version = 2, .last_snapshot_version = 0})) << text;
  }
  // A repeated key is refused even though both values agree.
  put_file(paths_.head(kSchool), "{\"version\": 2, \"version\": 2, \"last_snapshot_version\": 0}");
  EXPECT_FALSE(read_record_file(disk_, paths_.head(kSchool), head_file_record()).has_value());
}

TEST_F(FileSchoolEventStoreTest, AVersionThatDoesNotFollowTheHeadIsAConflictAndWritesNothing) {
  create_at(2);
  const std::string log = contents_of(paths_.event_log(kSchool));
  const std::string record = contents_of(paths_.record(kSchool));
  // With the head at 2 only version 3 may follow. 1 is long stored, 2 is the head itself and 4
  // would leave a gap; each error names 3 as expected.
  for (const SchoolVersion version : {SchoolVersion{1}, SchoolVersion{2}, SchoolVersion{4}}) {
    auto appended =
        store_->append(kSchool, rename_envelope(version), school_at(version).to_memento());
    ASSERT_FALSE(appended.has_value());
    EXPECT_EQ(appended.error(), PersistenceError::conflict(3, version));
    EXPECT_EQ(appended.error().message(),
              "version conflict: expected 3, found " + std::to_string(version));
  }
  // The conflict has to be found before the first write, so neither file may differ from its copy
  // after three refused appends.
  EXPECT_EQ(contents_of(paths_.event_log(kSchool)), log);
  EXPECT_EQ(contents_of(paths_.record(kSchool)), record);
  EXPECT_EQ(head().version, 2u);
}

TEST_F(FileSchoolEventStoreTest, SnapshotsEveryTwoHundredVersionsAndLoadsFromTheNewest) {
  create_at(199);
  // One version short of the interval: the head still points at snapshot 0, and the append of 200
  // writes the next one.
  EXPECT_EQ(head(), (HeadFile{.version = 199, .last_snapshot_version = 0}));
  append_versions(199, 200);
  EXPECT_EQ(head(), (HeadFile{.version = 200, .last_snapshot_version = 200}));
  EXPECT_TRUE(std::filesystem::exists(paths_.snapshot(kSchool, 200)));

  // At a snapshot's version the log is not read.
  const std::string log = contents_of(paths_.event_log(kSchool));
  // The log is unreadable only for this load, which needs nothing but snapshot 200. It is put back
  // before the next append, which has to find the head's line at its end.
  put_file(paths_.event_log(kSchool), "damaged\n");
  expect_loads(200);
  put_file(paths_.event_log(kSchool), log);

  append_versions(200, 201);
  EXPECT_EQ(head(), (HeadFile{.version = 201, .last_snapshot_version = 200}));
  // Only snapshot 200 is read; a name that is not canonical, and others that are no snapshot
  // name, are ignored.
  put_file(paths_.snapshot(kSchool, 0), "damaged");
  // Had one of the names with 201 been accepted, it would have been tried before snapshot 200.
  // "0201" has a leading zero, and 18446744073709551616 is 2^64, one more than 64 bits can hold,
  // so reading that number must fail and not wrap round.
  for (const std::string name : {"0201.json.gz", "x.json.gz", "201.json",
                                 "18446744073709551616.json.gz", "201.json.gz.tmp"}) {
    put_file(paths_.snapshots_folder(kSchool) / name, "damaged");
  }
  expect_loads(201);
  // A snapshot that is tried and fails is reported, so silence here shows that none of the damaged
  // files was opened as one.
  EXPECT_TRUE(diagnostics_.str().empty()) << diagnostics_.str();

  // Only the lines after the snapshot are read: a damaged one before it stops the listing of
  // the whole history, not the load; a damaged one after it stops both.
  const std::string log_at_201 = contents_of(paths_.event_log(kSchool));
  const std::size_t second_line = log_at_201.find('\n') + 1;
  std::string damaged = log_at_201;
  // Swaps a single character, so the lines keep their lengths and line feeds and only the second,
  // version 2, stops parsing.
  damaged.replace(second_line, 1, "!");
  put_file(paths_.event_log(kSchool), damaged);
  expect_loads(201);
  EXPECT_FALSE(store_->list_events(kSchool, {}, {}).has_value());
  damaged = log_at_201;
  // The last brace of the log lies in the line of version 201, whether it opens the line or an
  // object within it. The load needs that line on top of snapshot 200.
  damaged.replace(log_at_201.rfind('{'), 1, "!");
  put_file(paths_.event_log(kSchool), damaged);
  EXPECT_FALSE(store_->load(kSchool).has_value());
}

// The head's line that lost only its line feed is a committed change: it loads, and the next
// append writes the line feed first instead of cutting the change off.
TEST_F(FileSchoolEventStoreTest, AHeadLineWithoutItsLineFeedCountsAndIsKeptByTheNextAppend) {
  create_at(3);
  std::string log = contents_of(paths_.event_log(kSchool));
  // Takes off only the final line feed; the JSON of version 3 stays complete.
  log.pop_back();
  put_file(paths_.event_log(kSchool), log);
  expect_loads(3);
  EXPECT_EQ(versions_of(store_->list_events(kSchool, {}, {}).value()),
            (std::vector<SchoolVersion>{3, 2, 1}));
  append_versions(3, 4);
  expect_loads(4);
  const std::string after = contents_of(paths_.event_log(kSchool));
  // Four line feeds are the three of the old lines, the last of them written anew, and the one
  // after version 4. Without the repair, version 4 would be glued to version 3 and the count would
  // be 3.
  EXPECT_EQ(lines_in(after), 4u);
  EXPECT_TRUE(after.starts_with(log + "\n"));
}

// An append reads only the log's end: the head's line and what lies above it.
TEST_F(FileSchoolEventStoreTest, AnAppendReadsOnlyTheEndOfTheLog) {
  create_at(2);
  std::string log = contents_of(paths_.event_log(kSchool));
  log.replace(0, 1, "!");  // line 1 no longer parses
  // Adds the start of a line for version 3 that never got its end, as an append that stopped
  // midway would leave. It lies above the head at 2, so it does not count.
  put_file(paths_.event_log(kSchool), log + R"({"version":3)");
  append_versions(2, 3);
  const std::string after = contents_of(paths_.event_log(kSchool));
  // The torn piece is cut off before the new line is written, or version 3 would follow it on the
  // same line. All that was there up to the head stays, including the damaged first line.
  EXPECT_EQ(lines_in(after), 3u);
  EXPECT_TRUE(after.starts_with(log)) << after;
  EXPECT_EQ(head().version, 3u);
}

// A load at the head and a page of the history read only the lines they use, from the log's
// end; an older version and the whole history read the log from its start.
TEST_F(FileSchoolEventStoreTest, ALoadAtTheHeadAndAPageOfTheHistoryReadOnlyTheEndOfTheLog) {
  create_at(203);
  std::string log = contents_of(paths_.event_log(kSchool));
  // The byte 0xFF occurs nowhere in UTF-8, so any read that checks the log from its start fails at
  // once.
  log.replace(0, 1, "\xFF");  // the log's start is no longer UTF-8
  put_file(paths_.event_log(kSchool), log);
  ASSERT_TRUE(testing::append_record_line(disk_, paths_.event_log(kSchool), event_envelope_record(),
                                          rename_envelope(204)));  // above the head
  expect_loads(203);
  EXPECT_EQ(versions_of(store_->list_events(kSchool, {}, 2).value()),
            (std::vector<SchoolVersion>{203, 202}));
  // `before` is exclusive: from 203 with a limit of 3 come 202, 201 and 200. A page may reach
  // below the newest snapshot, as listing does not depend on it.
  EXPECT_EQ(versions_of(store_->list_events(kSchool, 203, 3).value()),
            (std::vector<SchoolVersion>{202, 201, 200}));
  EXPECT_FALSE(store_->load_at(kSchool, 150).has_value());
  EXPECT_FALSE(store_->list_events(kSchool, {}, {}).has_value());

  // A line the load needs that is out of its place is damage, as when read from the start.
  const std::size_t line_203 = log.rfind('\n', log.size() - 2) + 1;
  put_file(paths_.event_log(kSchool), log.substr(0, line_203));
  ASSERT_TRUE(testing::append_record_line(disk_, paths_.event_log(kSchool), event_envelope_record(),
                                          rename_envelope(202)));
  auto damaged = store_->load(kSchool);
  ASSERT_FALSE(damaged.has_value());
  EXPECT_TRUE(damaged.error().message().starts_with("damaged history of school"))
      << damaged.error().message();
}

// A restore holds the whole school: a load at the head replays from the newest one.
TEST_F(FileSchoolEventStoreTest, ALoadAtTheHeadReplaysFromTheNewestRestore) {
  create_at(203);
  EventEnvelope restore = rename_envelope(204);
  // Version 204 takes the school back to its state at version 1 and carries that state in full.
  restore.event = {domain::StateRestored{.to_version = 1, .memento = school_at(1).to_memento()}};
  ASSERT_TRUE(store_->append(kSchool, restore, school_at(1).to_memento()));
  // A further rename puts the restore below the head, so the load has to find it and then apply
  // version 205.
  append_versions(204, 205);
  std::string log = contents_of(paths_.event_log(kSchool));
  // The leading line feed ties the match to the start of a line. If nothing is found, adding 1 to
  // npos wraps to 0, which is what the next check looks for.
  const std::size_t line_202 = log.find("\n{\"version\":202") + 1;
  ASSERT_NE(line_202, 0u) << log.substr(0, 200);
  log.replace(line_202, 1, "!");  // version 202 no longer parses
  put_file(paths_.event_log(kSchool), log);

  auto loaded = store_->load(kSchool);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->version, 205u);
  EXPECT_EQ(loaded->school, school_at(205));
}

TEST_F(FileSchoolEventStoreTest, LoadAtReplaysUpToTheVersionAndRefusesOnesAboveTheHead) {
  create_at(203);
  const std::string log = contents_of(paths_.event_log(kSchool));
  // With the log unreadable, versions 0 and 200 can only come from their own snapshots.
  put_file(paths_.event_log(kSchool), "damaged\n");
  for (const SchoolVersion snapshot : {SchoolVersion{0}, SchoolVersion{200}}) {
    auto at = store_->load_at(kSchool, snapshot);
    ASSERT_TRUE(at.has_value()) << at.error().message();
    EXPECT_EQ(at->school, school_at(snapshot));
  }
  put_file(paths_.event_log(kSchool), log);

  // These cover both sides of a snapshot: 1 and 199 are replayed from snapshot 0, over 1 and 199
  // lines; 202 and 203 from snapshot 200, over 2 and 3 lines, with 203 being the head itself.
  for (const SchoolVersion version :
       {SchoolVersion{1}, SchoolVersion{199}, SchoolVersion{202}, SchoolVersion{203}}) {
    auto at = store_->load_at(kSchool, version);
    ASSERT_TRUE(at.has_value()) << at.error().message();
    EXPECT_EQ(at->version, version);
    EXPECT_EQ(at->school, school_at(version));
  }
  // The first version past the head is refused with the last one that exists, instead of being
  // answered with the state at 203.
  auto above = store_->load_at(kSchool, 204);
  ASSERT_FALSE(above.has_value());
  EXPECT_EQ(above.error().message(), "school " + kSchool.to_string() +
                                         " has no version 204: its history ends at version 203");
}

TEST_F(FileSchoolEventStoreTest, ADamagedSnapshotFallsBackToAnOlderOneAndTheLog) {
  create_at(401);
  put_file(paths_.snapshot(kSchool, 400), "not gzip");
  expect_loads(401);
  const std::string report = diagnostics_.str();
  // Exactly one line: the snapshot that failed is reported once, and the one used instead is not
  // mentioned.
  EXPECT_EQ(lines_in(report), 1u) << report;
  EXPECT_TRUE(report.starts_with("tessaryn-persistence: school " + kSchool.to_string() +
                                 " snapshot 400 cannot be read ("))
      << report;

  // Now no snapshot is left to start from. The log is whole, but its events only change a school
  // and cannot supply the first state, so the load has to fail.
  for (const SchoolVersion version : {SchoolVersion{0}, SchoolVersion{200}}) {
    put_file(paths_.snapshot(kSchool, version), "not gzip");
  }
  auto unusable = store_->load(kSchool);
  ASSERT_FALSE(unusable.has_value());
  EXPECT_EQ(unusable.error().message(), "damaged history of school " + kSchool.to_string() +
                                            ": no usable snapshot at or below version 401");

  // A missing folder gets its own message, apart from one whose snapshots are all unreadable.
  std::filesystem::remove_all(paths_.snapshots_folder(kSchool));
  EXPECT_EQ(store_->load(kSchool).error().message(),
            "damaged history of school " + kSchool.to_string() + ": no snapshot folder");
}

// A gzip bomb in place of a snapshot: it inflates no further than a stored record may take.
TEST_F(FileSchoolEventStoreTest,
       ASnapshotThatInflatesBeyondTheRecordLimitFallsBackLikeADamagedOne) {
  create_at(201);
  // This is a valid gzip file one byte over the limit, so it is the size that makes it fail and
  // not its format. The load then starts from snapshot 0 and replays all 201 lines.
  put_file(paths_.snapshot(kSchool, 200),
           gzip_compress(std::string(kMaxStoredRecordBytes + 1, ' ')).value());
  expect_loads(201);
  EXPECT_NE(diagnostics_.str().find("snapshot 200 cannot be read ("), std::string::npos)
      << diagnostics_.str();
  // The number is kMaxStoredRecordBytes written out, 16 * 1024 * 1024, so a change of that limit
  // has to change this text too.
  EXPECT_NE(diagnostics_.str().find("inflates beyond 16777216 bytes"), std::string::npos)
      << diagnostics_.str();
}

// A record that compresses far better than most (a long name of one letter) is read back as
// written, also by a store opened afresh.
TEST_F(FileSchoolEventStoreTest, AHighlyCompressibleRecordLoadsAsCreated) {
  // The snapshot of this school is tiny next to its content. A reading limit derived from the
  // compressed size would wrongly refuse it.
  const School school(kSchool, std::string(234'375, 'x'));
  ASSERT_TRUE(store_->create(kSchool, school.to_memento()).has_value());
  const auto loaded = store_->load(kSchool);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->school, school);

  // A second store on the same folder, built without open() since the folders exist already. It
  // knows the school only from the files.
  FileSchoolEventStore reopened(disk_, folder_.path(), diagnostics_);
  ASSERT_TRUE(reopened.append(kSchool, rename_envelope(1), school_at(1).to_memento()));
  // After the rename, version 0 still has to come back with its long name, while the head has the
  // new one.
  EXPECT_EQ(reopened.load_at(kSchool, 0).value().school, school);
  EXPECT_EQ(reopened.load(kSchool).value().school, school_at(1));
  EXPECT_TRUE(diagnostics_.str().empty()) << diagnostics_.str();
}

// A change whose event or school record is too large to store is refused before any file is
// written, and so is a new school whose record is.
TEST_F(FileSchoolEventStoreTest, AChangeTooLargeToStoreIsRefusedAndStoresNothing) {
  create_at(199);
  // The text alone takes the whole limit, so the JSON around it pushes any record that holds it
  // over.
  const std::string too_long(kMaxStoredRecordBytes, 'x');
  struct Case {
    std::string name;
    EventEnvelope envelope;
    SchoolMemento after;
  };
  // Version 200 is due for a snapshot, so a refusal that came too late could leave one behind as
  // well as a log line.
  EventEnvelope long_event = rename_envelope(200);
  long_event.event = {domain::SchoolRenamed{too_long}};
  // In each case only one of the two parts is too large, so both have to be measured before either
  // is written.
  const std::vector<Case> cases = {
      {"event line", long_event, school_at(200).to_memento()},
      {"school record", rename_envelope(200), School(kSchool, too_long).to_memento()},
  };
  const std::string log = contents_of(paths_.event_log(kSchool));
  const std::string record = contents_of(paths_.record(kSchool));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto refused = store_->append(kSchool, test.envelope, test.after);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().message().starts_with(
        "a stored record may take at most 16777216 bytes; this one would take "))
        << refused.error().message();
    // Comparing inside EXPECT_TRUE makes a failure print the short message instead of two whole
    // files.
    EXPECT_TRUE(contents_of(paths_.event_log(kSchool)) == log) << "the log changed";
    EXPECT_TRUE(contents_of(paths_.record(kSchool)) == record) << "the record changed";
    EXPECT_FALSE(std::filesystem::exists(paths_.snapshot(kSchool, 200)));
    EXPECT_EQ(head().version, 199u);
  }
  expect_loads(199);
  // The same version goes through at its normal size, so the refusals left nothing that blocks the
  // next append.
  append_versions(199, 200);
  expect_loads(200);

  const EntityId other = EntityId::parse("3c4d5e6f-0000-4000-8000-000000000002").value();
  auto refused = store_->create(other, School(other, too_long).to_memento());
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().message().starts_with("a stored record may take at most "));
  // A refused create must not leave even an empty history folder; the id stays unknown to the
  // store.
  EXPECT_FALSE(std::filesystem::exists(paths_.record(other)));
  EXPECT_FALSE(std::filesystem::exists(paths_.history(other)));
  EXPECT_EQ(store_->load(other).error(), PersistenceError::not_found());
}

TEST_F(FileSchoolEventStoreTest, ASnapshotWithDanglingReferencesLoadsAsStoredAndSaysSoEachTime) {
  SchoolMemento memento = school_at(0).to_memento();
  domain::TeacherMemento teacher;
  teacher.id = EntityId::parse("00000000-0000-4000-8000-000000000001").value();
  teacher.id_card = "T1";
  teacher.full_name = "Ana";
  // No department in the memento has this id, so the teacher points at nothing.
  teacher.department_id = EntityId::parse("00000000-0000-4000-8000-0000000000d1").value();
  memento.teachers.push_back(teacher);
  ASSERT_TRUE(store_->create(kSchool, memento).has_value());

  for (int load = 1; load <= 2; ++load) {
    auto loaded = store_->load(kSchool);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    // The teacher comes back unchanged: the broken reference is reported, and is neither repaired
    // nor a reason to fail the load.
    EXPECT_EQ(loaded->school.to_memento().teachers, memento.teachers);
  }
  const std::string line = "tessaryn-persistence: school " + kSchool.to_string() +
                           " snapshot has 1 referential integrity issue(s): [DepartmentNotFound]\n";
  // Two loads give exactly two lines: the issue is reported again on each load, and the create
  // adds no line of its own.
  EXPECT_EQ(diagnostics_.str(), line + line);
}

TEST_F(FileSchoolEventStoreTest, ARecordWithoutHistoryGetsOneAtVersionZero) {
  put_record(kSchool, "Record only");
  // This load also writes: finding a record without a history, it makes the head, an empty log and
  // snapshot 0 from the record.
  auto loaded = store_->load(kSchool);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->version, 0u);
  EXPECT_EQ(loaded->school.name(), "Record only");
  EXPECT_EQ(head(), HeadFile{});
  EXPECT_EQ(contents_of(paths_.event_log(kSchool)), "");
  EXPECT_TRUE(std::filesystem::exists(paths_.snapshot(kSchool, 0)));
  EXPECT_TRUE(store_->list_events(kSchool, {}, {}).value().empty());
}

TEST_F(FileSchoolEventStoreTest, AMigrationSetsAsideAHistoryWhoseHeadIsLost) {
  create_at(3);
  const std::string old_log = contents_of(paths_.event_log(kSchool));
  // The record stays, and that is what allows a new start; with the record gone as well, the same
  // loss is damage.
  std::filesystem::remove(paths_.head(kSchool));

  // The new history begins at version 0 with the state in the record, so the next version is 1
  // although the old head was at 3.
  auto appended = store_->append(kSchool, rename_envelope(1), school_at(4).to_memento());
  ASSERT_TRUE(appended.has_value()) << appended.error().message();
  EXPECT_EQ(history_folder_names(),
            (std::vector<std::string>{kSchool.to_string(), kSchool.to_string() + ".set-aside-1"}));
  // The old history is moved and not deleted, and its log keeps every byte.
  EXPECT_EQ(contents_of(paths_.history_folder() / (kSchool.to_string() + ".set-aside-1") /
                        "events.jsonl"),
            old_log);
  EXPECT_EQ(lines_in(contents_of(paths_.event_log(kSchool))), 1u);
  auto loaded = store_->load(kSchool);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->version, 1u);
  // The load gives the state the event leads to, school_at(1), and not the school_at(4) passed
  // along for the record: a load replays the log on a snapshot.
  EXPECT_EQ(loaded->school, school_at(1));
  EXPECT_NE(diagnostics_.str().find("set aside"), std::string::npos) << diagnostics_.str();
}

TEST_F(FileSchoolEventStoreTest, ConcurrentFirstLoadsMigrateOnce) {
  put_record(kSchool, "Record only");
  std::vector<std::thread> loaders;
  // Each thread writes its own int. Elements of a std::vector<bool> may share a byte, and writing
  // those from several threads would be a data race.
  std::vector<int> loaded(8, 0);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    loaders.emplace_back([&, i] { loaded[i] = store_->load(kSchool).has_value() ? 1 : 0; });
  }
  // The results may be read only after every thread has been joined.
  for (std::thread& loader : loaders) loader.join();
  EXPECT_EQ(std::ranges::count(loaded, 1), 8);
  // One folder and no ".set-aside-" beside it: no thread took the history another had just made
  // for an unfinished one.
  EXPECT_EQ(history_folder_names(), std::vector<std::string>{kSchool.to_string()});
}

TEST_F(FileSchoolEventStoreTest, ListEventsPagesNewestFirstUpToTheHead) {
  create_at(5);
  struct Case {
    std::optional<SchoolVersion> before;
    std::optional<std::uint64_t> limit;
    std::vector<SchoolVersion> versions;
  };
  // `before` is exclusive, and the limit counts from the newest version below it. Before 1 there
  // is nothing, as version 0 has no event. A limit of 0 gives an empty page and not an unlimited
  // one. A `before` of 9, past the head, starts at the head, and a limit larger than what is left
  // gives what is left.
  const std::vector<Case> cases = {
      {{}, {}, {5, 4, 3, 2, 1}},
      {{}, 2, {5, 4}},
      {4, 2, {3, 2}},
      {1, {}, {}},
      {{}, 0, {}},
      {9, 1, {5}},
      {2, 5, {1}},
  };
  for (const Case& test : cases) {
    auto page = store_->list_events(kSchool, test.before, test.limit);
    ASSERT_TRUE(page.has_value()) << page.error().message();
    EXPECT_EQ(versions_of(*page), test.versions);
  }

  // A line above the head, left by an append that stopped before its head, is not listed.
  ASSERT_TRUE(testing::append_record_line(disk_, paths_.event_log(kSchool), event_envelope_record(),
                                          rename_envelope(6)));
  // The limit of 1 goes to version 5: the line above the head must not use up a place on the page.
  EXPECT_EQ(versions_of(store_->list_events(kSchool, {}, 1).value()),
            std::vector<SchoolVersion>{5});
}

TEST_F(FileSchoolEventStoreTest, ListSchoolsSortsByLowerCaseNameKeepingFolderOrder) {
  EXPECT_TRUE(store_->list_schools().value().empty());
  // "Alpha" and "alpha" are equal in lower case, so only the folder's order can separate them.
  // "Ärger" comes after "beta" because its first UTF-8 byte, 0xC3, is larger than that of an ASCII
  // letter.
  const std::vector<std::pair<std::string, std::string>> schools = {
      {"00000000-0000-4000-8000-000000000001", "beta"},
      {"00000000-0000-4000-8000-000000000002", "Alpha"},
      {"00000000-0000-4000-8000-000000000003", "alpha"},
      {"00000000-0000-4000-8000-000000000004", "Ärger"},
  };
  for (const auto& [id, name] : schools) put_record(EntityId::parse(id).value(), name);
  // Only names ending in exactly ".json" are records; neither of these may add a school to the
  // list.
  put_file(paths_.schools_folder() / "ignored.JSON", "not read");
  put_file(paths_.schools_folder() / "ignored.json.tmp", "not read");

  // The two alphas in the order the folder lists their files.
  std::vector<std::string> alphas;
  for (const auto& entry : std::filesystem::directory_iterator(paths_.schools_folder())) {
    const std::string stem = entry.path().stem().string();
    // The last digit of the id tells the two files apart. The stems of the ignored files end in
    // letters and match neither test.
    if (stem.ends_with("2")) alphas.push_back("Alpha");
    if (stem.ends_with("3")) alphas.push_back("alpha");
  }
  auto listed = store_->list_schools();
  ASSERT_TRUE(listed.has_value()) << listed.error().message();
  std::vector<std::string> names;
  for (const SchoolMemento& record : *listed) names.push_back(record.name);
  EXPECT_EQ(names, (std::vector<std::string>{alphas[0], alphas[1], "beta", "Ärger"}));
}

TEST_F(FileSchoolEventStoreTest, ListSchoolsSkipsAnUnreadableRecordNamingItsFile) {
  put_record(kSchool, "Kept");
  const std::filesystem::path damaged =
      paths_.schools_folder() / "00000000-0000-4000-8000-000000000005.json";
  // This id has no history to fall back on, so the entry is left out while the listing as a whole
  // still succeeds.
  put_file(damaged, "{");

  auto listed = store_->list_schools();
  ASSERT_TRUE(listed.has_value()) << listed.error().message();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().name, "Kept");
  const std::string said = diagnostics_.str();
  EXPECT_EQ(lines_in(said), 1u) << said;
  EXPECT_NE(said.find(damaged.string()), std::string::npos) << said;
}

TEST_F(FileSchoolEventStoreTest, ListSchoolsTakesADamagedRecordFromItsHistory) {
  create_at(3);
  put_file(paths_.record(kSchool), "{");

  auto listed = store_->list_schools();
  ASSERT_TRUE(listed.has_value()) << listed.error().message();
  ASSERT_EQ(listed->size(), 1u);
  // The whole school at version 3 is listed, so the fallback replays the log and does not stop at
  // snapshot 0.
  EXPECT_EQ(listed->front(), school_at(3).to_memento());
  const std::string said = diagnostics_.str();
  EXPECT_EQ(lines_in(said), 1u) << said;
  EXPECT_NE(said.find(paths_.record(kSchool).string()), std::string::npos) << said;
  EXPECT_NE(said.find("it is listed from its history"), std::string::npos) << said;
}

TEST_F(FileSchoolEventStoreTest, DeleteRemovesWhatIsLeftOfTheSchool) {
  create_at(2);
  ASSERT_TRUE(store_->delete_school(kSchool).has_value());
  EXPECT_EQ(store_->load(kSchool).error(), PersistenceError::not_found());
  // The two shared folders stay, as the store needs them for other schools; only what belongs to
  // this one goes.
  EXPECT_TRUE(std::filesystem::is_empty(paths_.schools_folder()));
  EXPECT_TRUE(std::filesystem::is_empty(paths_.history_folder()));
  EXPECT_EQ(store_->delete_school(kSchool).error(), PersistenceError::not_found());

  // Only the history, or only the record.
  create_at(1);
  // Either half is enough for a delete to succeed, so a school that lost one of its files can
  // still be removed. The create before this also shows that a deleted id can be used again.
  std::filesystem::remove(paths_.record(kSchool));
  ASSERT_TRUE(store_->delete_school(kSchool).has_value());
  EXPECT_TRUE(std::filesystem::is_empty(paths_.history_folder()));
  put_record(kSchool, "Record only");
  ASSERT_TRUE(store_->delete_school(kSchool).has_value());
  EXPECT_TRUE(std::filesystem::is_empty(paths_.schools_folder()));
}

}  // namespace
}  // namespace tessaryn::persistence
