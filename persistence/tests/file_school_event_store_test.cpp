#include "persistence/src/stores/file_school_event_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/timestamp.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/stores/head_file.hpp"
#include "persistence/tests/support/fault_injecting_file_system.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using domain::EntityId;
using domain::School;
using domain::SchoolVersion;
using testing::contents_of;
using testing::put_file;

const EntityId kSchool = EntityId::parse("6f1c2a4e-8d3b-4f5a-9c7e-1b2d3e4f5a6b").value();

std::string name_at(SchoolVersion version) { return "School " + std::to_string(version); }

EventEnvelope rename_envelope(SchoolVersion version) {
  const auto date = domain::CivilDate::from_ymd(2025, 3, 4).value();
  const auto time = domain::TimeOfDay::from_hms(10, 30, 0, 0).value();
  return EventEnvelope{.version = version,
                       .event_id = EntityId::new_v4(),
                       .at = domain::Timestamp::from_local(date, time, 0).value(),
                       .actor = "local",
                       .event = {domain::SchoolRenamed{name_at(version)}}};
}

// The school after the renames up to `version`.
School school_at(SchoolVersion version) { return School(kSchool, name_at(version)); }

class FileSchoolEventStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FileSchoolEventStore::prepare(disk_, folder_.path()).has_value());
  }

  // Appends the renames that take the school from `from` to `to`, each of which must succeed.
  void append_versions(FileSchoolEventStore& store, SchoolVersion from, SchoolVersion to) {
    for (SchoolVersion version = from + 1; version <= to; ++version) {
      ASSERT_TRUE(store.append(kSchool, rename_envelope(version), school_at(version).to_memento()))
          << version;
    }
  }

  HeadFile head() {
    return read_record_file(disk_, paths_.head(kSchool), head_file_record()).value().value();
  }

  testing::TemporaryFolder folder_;
  PosixFileSystem disk_;
  SchoolFilePaths paths_{folder_.path()};
  FileSchoolEventStore store_{disk_, folder_.path()};
};

TEST_F(FileSchoolEventStoreTest, CreatesLoadsAndAppends) {
  ASSERT_TRUE(store_.create(kSchool, school_at(0).to_memento()).has_value());
  auto created = store_.load(kSchool);
  ASSERT_TRUE(created.has_value()) << created.error().message();
  EXPECT_EQ(created->version, 0u);
  EXPECT_EQ(created->school, school_at(0));
  EXPECT_EQ(contents_of(paths_.event_log(kSchool)), "");

  append_versions(store_, 0, 3);
  auto loaded = store_.load(kSchool);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->version, 3u);
  EXPECT_EQ(loaded->school, school_at(3));
  EXPECT_EQ(contents_of(paths_.head(kSchool)),
            "{\n  \"version\": 3,\n  \"last_snapshot_version\": 0\n}");
  auto record = read_record_file(disk_, paths_.record(kSchool), school_memento_record());
  EXPECT_EQ(record.value().value(), school_at(3).to_memento());
}

TEST_F(FileSchoolEventStoreTest, CreateRefusesAnExistingRecordOrHistory) {
  for (const bool with_record : {true, false}) {
    SCOPED_TRACE(with_record ? "record" : "history");
    testing::TemporaryFolder folder;
    ASSERT_TRUE(FileSchoolEventStore::prepare(disk_, folder.path()).has_value());
    const SchoolFilePaths paths(folder.path());
    if (with_record) {
      put_file(paths.record(kSchool), "keep");
    } else {
      std::filesystem::create_directories(paths.history(kSchool));
      put_file(paths.event_log(kSchool), "keep\n");
    }
    FileSchoolEventStore store(disk_, folder.path());
    auto created = store.create(kSchool, school_at(0).to_memento());
    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error().kind(), PersistenceError::Kind::Other);
    EXPECT_EQ(contents_of(with_record ? paths.record(kSchool) : paths.event_log(kSchool)),
              with_record ? "keep" : "keep\n");
  }
}

TEST_F(FileSchoolEventStoreTest, NotFoundOnlyWithoutRecordAndHistory) {
  auto missing = store_.load(kSchool);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind(), PersistenceError::Kind::NotFound);

  ASSERT_TRUE(store_.create(kSchool, school_at(0).to_memento()).has_value());
  for (const std::string head : {"", "{\"version\": 1}",
                                 "{\"version\": -1, "
                                 "\"last_snapshot_version\": 0}"}) {
    SCOPED_TRACE(head);
    if (head.empty()) {
      std::filesystem::remove(paths_.head(kSchool));
    } else {
      put_file(paths_.head(kSchool), head);
    }
    auto damaged = store_.load(kSchool);
    ASSERT_FALSE(damaged.has_value());
    EXPECT_EQ(damaged.error().kind(), PersistenceError::Kind::Other);
    EXPECT_NE(damaged.error().message().find("damaged history"), std::string::npos)
        << damaged.error().message();
  }
}

TEST_F(FileSchoolEventStoreTest, HeadFileReadsItsArrayFormAndSkipsOtherKeys) {
  ASSERT_TRUE(store_.create(kSchool, school_at(0).to_memento()).has_value());
  append_versions(store_, 0, 2);
  for (const std::string text : {"[2, 0]",
                                 "{\"note\": 1, \"last_snapshot_version\": 0, "
                                 "\"version\": 2}"}) {
    put_file(paths_.head(kSchool), text);
    EXPECT_EQ(head(), (HeadFile{.version = 2, .last_snapshot_version = 0})) << text;
  }
  put_file(paths_.head(kSchool), "{\"version\": 2, \"version\": 2, \"last_snapshot_version\": 0}");
  EXPECT_FALSE(read_record_file(disk_, paths_.head(kSchool), head_file_record()).has_value());
}

TEST_F(FileSchoolEventStoreTest, AVersionThatDoesNotFollowTheHeadIsAConflictAndWritesNothing) {
  ASSERT_TRUE(store_.create(kSchool, school_at(0).to_memento()).has_value());
  append_versions(store_, 0, 2);
  const std::string log = contents_of(paths_.event_log(kSchool));
  const std::string record = contents_of(paths_.record(kSchool));
  for (const SchoolVersion version : {SchoolVersion{2}, SchoolVersion{4}}) {
    auto appended =
        store_.append(kSchool, rename_envelope(version), school_at(version).to_memento());
    ASSERT_FALSE(appended.has_value());
    EXPECT_EQ(appended.error(), PersistenceError::conflict(3, version));
  }
  EXPECT_EQ(contents_of(paths_.event_log(kSchool)), log);
  EXPECT_EQ(contents_of(paths_.record(kSchool)), record);
  EXPECT_EQ(head().version, 2u);
}

TEST_F(FileSchoolEventStoreTest, SnapshotsEveryTwoHundredVersionsAndLoadsFromTheNewest) {
  ASSERT_TRUE(store_.create(kSchool, school_at(0).to_memento()).has_value());
  append_versions(store_, 0, 200);
  EXPECT_EQ(head(), (HeadFile{.version = 200, .last_snapshot_version = 200}));
  EXPECT_TRUE(std::filesystem::exists(paths_.snapshot(kSchool, 200)));

  // At a snapshot's version the log is not read.
  const std::string log = contents_of(paths_.event_log(kSchool));
  put_file(paths_.event_log(kSchool), "damaged\n");
  auto at_snapshot = store_.load(kSchool);
  ASSERT_TRUE(at_snapshot.has_value()) << at_snapshot.error().message();
  EXPECT_EQ(at_snapshot->school, school_at(200));
  put_file(paths_.event_log(kSchool), log);

  append_versions(store_, 200, 201);
  EXPECT_EQ(head(), (HeadFile{.version = 201, .last_snapshot_version = 200}));
  // Snapshot 0 is no longer needed, and a name that is not canonical is ignored.
  put_file(paths_.snapshot(kSchool, 0), "damaged");
  put_file(paths_.snapshots_folder(kSchool) / "0201.json.gz", "damaged");
  auto loaded = store_.load(kSchool);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->version, 201u);
  EXPECT_EQ(loaded->school, school_at(201));
}

// An append cut off at any of its steps, whole or torn, loads as before it; the next append
// then takes the same version, and the log holds each version once.
TEST_F(FileSchoolEventStoreTest, AFailedAppendNeverReappears) {
  testing::FaultInjectingFileSystem counting(disk_);
  {
    testing::TemporaryFolder folder;
    ASSERT_TRUE(FileSchoolEventStore::prepare(disk_, folder.path()).has_value());
    FileSchoolEventStore store(counting, folder.path());
    ASSERT_TRUE(store.create(kSchool, school_at(0).to_memento()).has_value());
    counting.reset({});
    append_versions(store, 0, 1);
  }
  const std::size_t steps = counting.steps().size();
  ASSERT_GE(steps, 5u);

  for (std::size_t step = 1; step <= steps; ++step) {
    for (const bool torn : {false, true}) {
      SCOPED_TRACE("step " + std::to_string(step) + (torn ? " torn" : ""));
      testing::TemporaryFolder folder;
      ASSERT_TRUE(FileSchoolEventStore::prepare(disk_, folder.path()).has_value());
      const SchoolFilePaths paths(folder.path());
      testing::FaultInjectingFileSystem faulty(disk_);
      FileSchoolEventStore crashing(faulty, folder.path());
      ASSERT_TRUE(crashing.create(kSchool, school_at(0).to_memento()).has_value());
      append_versions(crashing, 0, 1);
      faulty.reset({.fail_at_step = step, .torn = torn});
      EXPECT_FALSE(
          crashing.append(kSchool, rename_envelope(2), school_at(2).to_memento()).has_value());

      FileSchoolEventStore store(disk_, folder.path());
      auto reloaded = store.load(kSchool);
      ASSERT_TRUE(reloaded.has_value()) << reloaded.error().message();
      EXPECT_EQ(reloaded->version, 1u);
      EXPECT_EQ(reloaded->school, school_at(1));

      append_versions(store, 1, 3);
      auto after = store.load(kSchool);
      ASSERT_TRUE(after.has_value()) << after.error().message();
      EXPECT_EQ(after->version, 3u);
      EXPECT_EQ(after->school, school_at(3));
      const std::string log = contents_of(paths.event_log(kSchool));
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
      EXPECT_TRUE(log.ends_with("\n"));
    }
  }
}

}  // namespace
}  // namespace tessaryn::persistence
