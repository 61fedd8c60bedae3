/*
 * Interrupts create, append, delete and the first load of a record without history, then looks at
 * what is left on disk. StoredSchool prepares a data directory, and for_each_cut passes its path
 * to the shared helper, which supplies the file system for the operation and afterwards calls the
 * check. The operation and the check use separate stores, so the files are their sole link, as
 * after a restart. Expected contents follow from the version number alone, through school_at and
 * rename_envelope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/stores/file_school_event_store.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/file_step_cuts.hpp"
#include "persistence/tests/support/renamed_school_history.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

// Each writing operation of the school event store, cut off at every one of its file steps
// (the step failing, and every later one as after a crash, whole or torn), then: the school
// reloads as before or after the operation, the next write succeeds, and it reloads again.
namespace tessaryn::persistence {
namespace {

using domain::SchoolVersion;
using testing::contents_of;
using testing::rename_envelope;
using testing::school_at;

const domain::EntityId kSchool = testing::kHistorySchool;

// A data directory with a school already at `version`, written without faults; with no
// version, the school has only its record, as stored before histories existed.
struct StoredSchool {
  // Version 0 means a created school with no events, which differs from no version at all. In that
  // second case the record is written directly, because going through create would also start a
  // history.
  explicit StoredSchool(std::optional<SchoolVersion> version) {
    auto store = FileSchoolEventStore::open(disk, folder.path(), diagnostics).value();
    if (!version) {
      if (!write_record_atomic(disk, paths.record(kSchool), school_memento_record(),
                               school_at(0).to_memento())) {
        // Fatal test assertions cannot be used in a constructor, and carrying on with a
        // half-prepared school would make the later checks meaningless, so a failed setup ends the
        // whole run.
        std::abort();
      }
      return;
    }
    if (!store->create(kSchool, school_at(0).to_memento())) std::abort();
    // Versions have to be appended one by one without gaps. For 199 this makes 199 appends, and
    // for 0 the loop does not run.
    for (SchoolVersion next = 1; next <= *version; ++next) {
      if (!store->append(kSchool, rename_envelope(next), school_at(next).to_memento())) {
        std::abort();
      }
    }
  }

  // Must stay ahead of paths, whose initialiser calls folder.path(), because members are
  // initialised in the order of declaration.
  testing::TemporaryFolder folder;
  PosixFileSystem disk;
  std::ostringstream diagnostics;
  SchoolFilePaths paths{folder.path()};
};

using Operation = std::function<bool(FileSchoolEventStore&)>;

// Runs `check` on a fresh store after the operation was cut off at each of its file steps.
void for_each_cut(std::optional<SchoolVersion> version, const Operation& operation,
                  const std::function<void(FileSchoolEventStore&, const SchoolFilePaths&)>& check) {
  // Has to live until the helper returns, as the helper works from the path of its folder.
  const StoredSchool original(version);
  testing::for_each_cut(
      original.folder.path(),
      [&](FileSystem& files, const std::filesystem::path& folder) {
        std::ostringstream diagnostics;
        FileSchoolEventStore store(files, folder, diagnostics);
        return operation(store);
      },
      [&](const std::filesystem::path& folder) {
        // A plain file system and a new store: the check sees no injected faults and nothing that
        // the interrupted store held in memory.
        PosixFileSystem disk;
        std::ostringstream diagnostics;
        FileSchoolEventStore store(disk, folder, diagnostics);
        check(store, SchoolFilePaths(folder));
      });
}

// A failed ASSERT here leaves just this function, so the calling check continues with its next
// step.
void expect_loads(FileSchoolEventStore& store, SchoolVersion version) {
  auto loaded = store.load(kSchool);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(loaded->version, version);
  EXPECT_EQ(loaded->school, school_at(version));
}

// The version is the one that the append creates, so it must be one above the current head. The
// memento is the school after the event, not before it.
bool append(FileSchoolEventStore& store, SchoolVersion version) {
  return store.append(kSchool, rename_envelope(version), school_at(version).to_memento())
      .has_value();
}

// An append that failed must count as not done at whichever step it was cut: the load has to give
// the old head, and the same version must then be free to append again.
TEST(SchoolEventStoreCrashTest, AFailedAppendNeverReappears) {
  // At 199 the append also writes snapshot 200.
  for (const SchoolVersion head : {SchoolVersion{1}, SchoolVersion{199}}) {
    SCOPED_TRACE("head " + std::to_string(head));
    for_each_cut(
        head, [&](FileSchoolEventStore& store) { return append(store, head + 1); },
        [&](FileSchoolEventStore& store, const SchoolFilePaths& paths) {
          expect_loads(store, head);
          ASSERT_TRUE(append(store, head + 1));
          ASSERT_TRUE(append(store, head + 2));
          expect_loads(store, head + 2);
          auto events = store.list_events(kSchool, {}, 2);
          ASSERT_TRUE(events.has_value()) << events.error().message();
          EXPECT_EQ(events->front().version, head + 2);
          const std::string log = contents_of(paths.event_log(kSchool));
          // One line per event, so a head of 1 ends with 3 lines and a head of 199 with 201. A
          // leftover from the cut append would change the count even if the school still loaded
          // correctly. The cast avoids comparing the signed result of std::count with an unsigned
          // version.
          EXPECT_EQ(static_cast<SchoolVersion>(std::count(log.begin(), log.end(), '\n')), head + 2);
          EXPECT_TRUE(log.ends_with("\n"));
        });
  }
}

// The directory already holds another school at version 0, so the interrupted create adds a second
// one beside it.
TEST(SchoolEventStoreCrashTest, AFailedCreateLeavesNoDamagedSchool) {
  const domain::EntityId other =
      domain::EntityId::parse("3c1d2e4f-0000-4000-8000-00000000000a").value();
  for_each_cut(
      0,
      [&](FileSchoolEventStore& store) {
        return store.create(other, domain::School(other, "New").to_memento()).has_value();
      },
      [&](FileSchoolEventStore& store, const SchoolFilePaths&) {
        // The retry may succeed or be refused, depending on whether the cut create had already put
        // the school in place. Both are accepted, as long as the school then loads at version 0
        // with its name.
        auto retried = store.create(other, domain::School(other, "New").to_memento());
        auto loaded = store.load(other);
        ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
        EXPECT_EQ(loaded->version, 0u);
        EXPECT_EQ(loaded->school.name(), "New");
        if (!retried) {
          EXPECT_NE(retried.error().message().find("already exists"), std::string::npos);
        }
        ASSERT_TRUE(
            store.append(other, rename_envelope(1), domain::School(other, "Renamed").to_memento()));
        auto renamed = store.load(other);
        ASSERT_TRUE(renamed.has_value()) << renamed.error().message();
        EXPECT_EQ(renamed->version, 1u);
      });
}

TEST(SchoolEventStoreCrashTest, AFailedDeleteLeavesTheSchoolWholeOrGone) {
  for_each_cut(
      3, [](FileSchoolEventStore& store) { return store.delete_school(kSchool).has_value(); },
      [](FileSchoolEventStore& store, const SchoolFilePaths& paths) {
        auto loaded = store.load(kSchool);
        if (loaded) {
          // Whole, or its record outlived the history and loads afresh at version 0.
          EXPECT_EQ(loaded->school, school_at(3));
        } else {
          EXPECT_EQ(loaded.error(), PersistenceError::not_found());
        }
        // Deleting again has to finish what the first attempt began. If the school no longer
        // loaded, the result of this call is left open, and just the state afterwards is checked.
        auto deleted = store.delete_school(kSchool);
        if (loaded) {
          ASSERT_TRUE(deleted.has_value()) << deleted.error().message();
        }
        EXPECT_EQ(store.load(kSchool).error(), PersistenceError::not_found());
        // The directory held this one school, so anything still in either folder would be a
        // remnant of it.
        EXPECT_TRUE(std::filesystem::is_empty(paths.history_folder()));
        EXPECT_TRUE(std::filesystem::is_empty(paths.schools_folder()));
      });
}

// Loading is a writing operation here: a school that has just its record gets a history on its
// first load.
TEST(SchoolEventStoreCrashTest, AFailedMigrationIsDoneAgainOnTheNextLoad) {
  for_each_cut(
      std::nullopt, [](FileSchoolEventStore& store) { return store.load(kSchool).has_value(); },
      [](FileSchoolEventStore& store, const SchoolFilePaths& paths) {
        expect_loads(store, 0);
        // Counts the folder's entries, with a default-constructed iterator as the end. More than
        // one would mean that the interrupted attempt left something beside the finished history.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(paths.history_folder()),
                                std::filesystem::directory_iterator()),
                  1);
      });
}

}  // namespace
}  // namespace tessaryn::persistence
