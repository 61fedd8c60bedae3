/*
 * Stores optimizer results as rosters tied to versions of a school, then checks what edits,
 * reopening, deletion and copying do to them. A hand-built solution is saved through the service
 * and read back through it, or straight from the roster store beneath. A version's roster, its
 * edit log, the run log and the latest roster are kept apart, so many checks compare them with one
 * another. Edits need a result already saved for their version, so tests save one first. Some
 * tests damage files or make file steps fail to see what remains readable.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "application/tests/support/sample_school.hpp"
#include "application/tests/support/service_fixture.hpp"
#include "persistence/src/layout/roster_file_paths.hpp"
#include "persistence/tests/support/file_step_cuts.hpp"

namespace tessaryn::application {
namespace {

using domain::DayOfWeek;
using domain::EntityId;
using testing::expect_ok;
using testing::SampleSchool;

class RosterOperationsTest : public testing::ServiceTest {
 protected:
  // Room 2 is added before a test reads the version, so a result saved for that version may place
  // lessons in it. Adding it needs sample_.school, and so happens in the constructor body, once
  // sample_ is built.
  RosterOperationsTest() : sample_(testing::build_sample_school(service())) {
    room2_ = expect_ok(service().add_room(sample_.school, "Room 2", 30, {})).rooms.back().id;
  }

  // Sets the times alone. The day keeps its default, which lesson() refers to as Monday.
  roster::RosteringSlot monday_eight() const {
    roster::RosteringSlot slot;
    slot.start = *domain::TimeOfDay::from_hms(8, 0);
    slot.end = *domain::TimeOfDay::from_hms(8, 55);
    return slot;
  }

  // Both class groups' Maths lessons on Monday at eight, in rooms 1 and 2.
  roster::RosterSolution run_result() const {
    // No version is set here, which leaves save_optimizer_result to use the school's current one;
    // tests that need another set it themselves.
    roster::RosterSolution result;
    result.metadata.status = roster::RosterStatus::Feasible;
    result.metadata.objective_value = 12;
    result.assignments = {
        {sample_.class_group, sample_.subject, sample_.teacher, std::nullopt, sample_.room,
         monday_eight()},
        {sample_.class_group2, sample_.subject, sample_.teacher2, std::nullopt, room2_,
         monday_eight()},
    };
    return result;
  }

  // Names a session by class group, subject and slot. The times must stay in step with
  // monday_eight(), or edits would find no session.
  roster::AssignmentRef lesson(const EntityId& class_group) const {
    return {class_group, sample_.subject, {DayOfWeek::Monday, "08:00", "08:55"}};
  }

  SampleSchool sample_;
  EntityId room2_;
};

TEST_F(RosterOperationsTest, OptimizerResultIsStoredAtTheCurrentVersion) {
  const domain::SchoolVersion version = version_of(sample_.school);
  const roster::RosterSolution stored =
      expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  EXPECT_EQ(stored.version, version);
  // The latest roster and the one kept for the version are separate reads; right after a save both
  // equal what was returned.
  EXPECT_EQ(expect_ok(service().get_saved_roster(sample_.school)), stored);
  EXPECT_EQ(expect_ok(service().get_roster_at_version(sample_.school, version)), stored);
  const std::vector<RosterResultEntry> results =
      expect_ok(service().list_roster_results(sample_.school));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].summary.version, version);
  EXPECT_EQ(results[0].summary.status, roster::RosterStatus::Feasible);
  EXPECT_EQ(results[0].summary.sessions_placed, 2u);
  // Maths twice in each class group and one elective session.
  EXPECT_EQ(results[0].summary.sessions_total, 5u);
  EXPECT_EQ(results[0].summary.solved_at, testing::fixed_time());
  EXPECT_EQ(results[0].edit_count, 0u);
  EXPECT_FALSE(results[0].last_edited_at);
}

TEST_F(RosterOperationsTest, ResultOfAnEarlierVersionIsStoredAndCountedThere) {
  const domain::SchoolVersion started = version_of(sample_.school);
  // Moves the school one version on and adds a sixth weekly session, so a total of 5 further down
  // can come only from the school as it was when the run started.
  expect_ok(service().assign_weekly_subject_requirement(sample_.school, sample_.class_group,
                                                        sample_.subject2, 1));
  roster::RosterSolution result = run_result();
  result.version = started;
  EXPECT_EQ(expect_ok(service().save_optimizer_result(sample_.school, result)).version, started);
  const std::vector<RosterResultEntry> results =
      expect_ok(service().list_roster_results(sample_.school));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].summary.version, started);
  EXPECT_EQ(results[0].summary.sessions_total, 5u);
  // A version not below the current one counts as the current one.
  result.version = 1000;
  EXPECT_EQ(expect_ok(service().save_optimizer_result(sample_.school, result)).version,
            version_of(sample_.school));
}

// The list reads no roster: one that cannot be read is listed with the others, and only its
// own read fails.
TEST_F(RosterOperationsTest, ARosterThatCannotBeReadIsListedAndFailsOnlyItsOwnRead) {
  const domain::SchoolVersion damaged = version_of(sample_.school);
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  expect_ok(service().rename_school(sample_.school, "Renamed"));
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  const persistence::RosterFilePaths paths(data_directory() / "rosters");
  // Both files of the version are overwritten with broken JSON, so neither can stand in for the
  // other. Each temporary stream closes at the end of its statement, which writes the text out
  // before the reads below.
  for (const auto& file :
       {paths.version(sample_.school, damaged), paths.genesis(sample_.school, damaged)}) {
    std::ofstream(file, std::ios::trunc) << "{";
  }

  EXPECT_EQ(expect_ok(service().list_roster_results(sample_.school)).size(), 2u);
  EXPECT_FALSE(service().get_roster_at_version(sample_.school, damaged).has_value());
  EXPECT_TRUE(service().get_roster_at_version(sample_.school, version_of(sample_.school)));
}

// A run's result stored as the program stores it, cut off at each of its file steps (as after
// a crash): the latest roster and every run-log line name a saved version that is there, and
// the next run's result is stored whole.
TEST_F(RosterOperationsTest, ACutOptimizerResultNeverPointsAtAMissingVersion) {
  const domain::SchoolVersion earlier = version_of(sample_.school);
  const roster::RosterSolution first =
      expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  expect_ok(service().rename_school(sample_.school, "Renamed"));
  const domain::SchoolVersion later = version_of(sample_.school);
  roster::RosterSolution second = run_result();
  // run_result() gives 12, so 7 marks the second result.
  second.metadata.objective_value = 7;
  // Opens its own stores from the file system and folder it is given, so the same save runs first
  // with cuts and later on the plain disk. A cut can strike while a store is opening as well as
  // during the save; both give false.
  const auto save_second = [&](persistence::FileSystem& files,
                               const std::filesystem::path& folder) {
    std::ostringstream log;
    auto schools = persistence::FileSchoolEventStore::open(files, folder, log);
    auto rosters = persistence::FileRosterStore::open(files, folder / "rosters");
    if (!schools || !rosters) return false;
    const SchoolService service(**schools, **rosters);
    return service.save_optimizer_result(sample_.school, second).has_value();
  };
  persistence::PosixFileSystem disk;
  persistence::testing::for_each_cut(
      data_directory(), save_second, [&](const std::filesystem::path& folder) {
        std::ostringstream log;
        auto schools = persistence::FileSchoolEventStore::open(disk, folder, log);
        auto rosters = persistence::FileRosterStore::open(disk, folder / "rosters");
        // A failing ASSERT returns from this lambda, which therefore must return void, and not
        // from the test itself.
        ASSERT_TRUE(schools && rosters);
        const auto latest = (*rosters)->load_latest(sample_.school).value();
        ASSERT_TRUE(latest.has_value());
        EXPECT_TRUE(latest->version == earlier || latest->version == later);
        // The outer result tells whether the read worked and the inner optional whether the
        // version exists; has_value() here asks about the inner one.
        EXPECT_TRUE((*rosters)->load_version(sample_.school, *latest->version)->has_value());
        // If the cut came before the latest roster was replaced, it must be the first result
        // unchanged and not a mixture.
        if (latest->version == earlier) {
          EXPECT_EQ(*latest, first);
        }
        const auto lines = (*rosters)->list_results(sample_.school).value();
        for (const auto& line : lines) {
          EXPECT_TRUE((*rosters)->load_version(sample_.school, line.version)->has_value())
              << "run log line of version " << line.version;
        }
        // Saves again in the folder the cut left behind, so leftovers of the broken save must not
        // get in the way. The result is then read through the roster store opened before this
        // save, which must not answer with what it loaded earlier.
        ASSERT_TRUE(save_second(disk, folder));
        const auto stored = (*rosters)->load_latest(sample_.school).value();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->version, later);
        EXPECT_EQ(stored->metadata.objective_value, 7);
      });
}

TEST_F(RosterOperationsTest, SavedRosterRebuiltFromFirstFormAndEditsIsTheRosterStoredLast) {
  const domain::SchoolVersion v = version_of(sample_.school);
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  // The order matters. The first class group starts in room 1 and the second in Room 2; the swap
  // exchanges them; the move then brings the first back to room 1, where the second now is too.
  // That double booking doesn't stop the edit.
  const std::vector<roster::RosterEditCommand> edits = {
      roster::SwapRooms{lesson(sample_.class_group), lesson(sample_.class_group2)},
      roster::MoveToRoom{lesson(sample_.class_group), sample_.room},
      roster::AssignOnCall{{DayOfWeek::Monday, "09:00", "09:55"}, sample_.teacher},
  };
  RosterEditOutcome last;
  for (const roster::RosterEditCommand& edit : edits) {
    // The preview runs before the edit on the same roster, so its issues have to equal the
    // warnings of the edit itself.
    const std::vector<roster::ValidationIssue> previewed =
        expect_ok(service().preview_roster_edit(sample_.school, v, edit));
    last = expect_ok(service().apply_roster_edit(sample_.school, v, edit));
    EXPECT_EQ(last.warnings, previewed);
  }
  const std::vector<roster::RosterEditEnvelope> log = *rosters().list_edits(sample_.school, v);
  // Three entries for three edits: the previews left nothing in the log.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].seq, 1u);
  EXPECT_EQ(log[2].seq, 3u);
  EXPECT_EQ(log[2].actor, "local");
  const roster::RosterSolution rebuilt =
      *expect_ok(service().get_roster_at_version(sample_.school, v));
  EXPECT_EQ(rebuilt, last.roster);
  EXPECT_EQ(rebuilt, **rosters().load_version(sample_.school, v));
  EXPECT_EQ(expect_ok(service().get_saved_roster(sample_.school)), last.roster);
  EXPECT_EQ(rebuilt.assignments[1].room_id, sample_.room);
  EXPECT_EQ(rebuilt.on_call_sessions.size(), 1u);
  const std::vector<RosterResultEntry> results =
      expect_ok(service().list_roster_results(sample_.school));
  EXPECT_EQ(results[0].edit_count, 3u);
  EXPECT_EQ(results[0].last_edited_at, testing::fixed_time());
}

TEST_F(RosterOperationsTest, AnEditWhoseLatestRosterCannotBeWrittenStaysAndSaysSo) {
  const domain::SchoolVersion v = version_of(sample_.school);
  const roster::RosterSolution stored =
      expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  const roster::RosterEditCommand edit = roster::MoveToRoom{lesson(sample_.class_group), room2_};
  // The fault is aimed at the temporary file of the latest roster, so the edit log and the
  // version's roster are written as usual. With fail_later_steps off, the next edit can write the
  // same file.
  faults().reset(
      {.fail_later_steps = false,
       .fail_on_path = data_directory() / "rosters" / (sample_.school.to_string() + ".json.tmp")});
  const ServiceResult<RosterEditOutcome> applied =
      service().apply_roster_edit(sample_.school, v, edit);
  ASSERT_FALSE(applied.has_value());
  EXPECT_EQ(applied.error().kind(), ServiceError::Kind::persistence);
  EXPECT_TRUE(applied.error().detail().starts_with("the edit is stored in roster version " +
                                                   std::to_string(v) +
                                                   ", but the latest roster was not replaced: "))
      << applied.error().detail();
  // Shows that the planned step was reached: a path that no step touched would leave the fault
  // unused.
  EXPECT_TRUE(faults().has_failed());

  // The edit is in the version's log and its roster; the latest roster is the one before it.
  ASSERT_EQ(rosters().list_edits(sample_.school, v)->size(), 1u);
  const roster::RosterSolution rebuilt =
      *expect_ok(service().get_roster_at_version(sample_.school, v));
  EXPECT_EQ(rebuilt.assignments[0].room_id, room2_);
  EXPECT_EQ(expect_ok(service().get_saved_roster(sample_.school)), stored);
  // The next edit numbers itself after it and brings the latest roster up to date.
  const RosterEditOutcome next = expect_ok(service().apply_roster_edit(
      sample_.school, v, roster::MoveToRoom{lesson(sample_.class_group), sample_.room}));
  EXPECT_EQ(rosters().list_edits(sample_.school, v)->back().seq, 2u);
  EXPECT_EQ(expect_ok(service().get_saved_roster(sample_.school)), next.roster);
}

TEST_F(RosterOperationsTest, EditsOfMissingRostersAndUnknownLessonsAreRefused) {
  EXPECT_EQ(service()
                .preview_roster_edit(sample_.school, 7,
                                     roster::MoveToRoom{lesson(sample_.class_group), sample_.room})
                .error(),
            ServiceError::invalid_argument("no roster stored for version 7"));
  const domain::SchoolVersion v = version_of(sample_.school);
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  // Class group and subject are right and only the start time is off, so a match on those two is
  // not enough.
  roster::AssignmentRef unknown = lesson(sample_.class_group);
  unknown.slot.start = "10:00";
  EXPECT_EQ(service()
                .apply_roster_edit(sample_.school, v, roster::MoveToRoom{unknown, sample_.room})
                .error(),
            ServiceError::invalid_argument("no session found for the given reference"));
  EXPECT_TRUE(rosters().list_edits(sample_.school, v)->empty());
}

// The roster of an earlier version is drawn and exported with the school of that version: a room
// added since, or one removed since, would show there as unknown.
TEST_F(RosterOperationsTest, AnEditOfAnEarlierRosterNamesOnlyWhatItsVersionAndTheSchoolNowHold) {
  const domain::SchoolVersion v = version_of(sample_.school);
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  const EntityId added =
      expect_ok(service().add_room(sample_.school, "Room 3", 30, {})).rooms.back().id;
  // The two rooms fail for opposite reasons: added is in the school now but not in version v,
  // while room2_ is in version v but no longer in the school. The removal waits for the second
  // pass, so the first is about the new room alone.
  for (const EntityId& room : {added, room2_}) {
    if (room == room2_) expect_ok(service().remove_room(sample_.school, room2_));
    const roster::RosterEditCommand edit = roster::MoveToRoom{lesson(sample_.class_group), room};
    const ServiceError refused = ServiceError::invalid_argument("room not found");
    EXPECT_EQ(service().preview_roster_edit(sample_.school, v, edit).error(), refused);
    EXPECT_EQ(service().apply_roster_edit(sample_.school, v, edit).error(), refused);
  }
  EXPECT_TRUE(rosters().list_edits(sample_.school, v)->empty());
  // A room both hold is taken.
  expect_ok(service().apply_roster_edit(
      sample_.school, v, roster::MoveToRoom{lesson(sample_.class_group2), sample_.room}));
  // The lesson moved here sat in the removed Room 2, so a roster that still holds a lost room can
  // be edited as long as the target room is known to both.
  EXPECT_EQ(rosters().list_edits(sample_.school, v)->size(), 1u);
}

TEST_F(RosterOperationsTest, OpeningDeletingAndClearingSavedVersions) {
  const domain::SchoolVersion first = version_of(sample_.school);
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  expect_ok(service().rename_school(sample_.school, "Next"));
  const domain::SchoolVersion second = version_of(sample_.school);
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));

  // An unknown version gives an empty answer and no error, and the latest roster stays as it was.
  EXPECT_FALSE(expect_ok(service().open_roster_version(sample_.school, 999)));
  EXPECT_EQ(expect_ok(service().get_saved_roster(sample_.school))->version, second);
  // Opening an older version makes it the latest roster again, which is what the deletions below
  // depend on.
  EXPECT_EQ(expect_ok(service().open_roster_version(sample_.school, first))->version, first);
  EXPECT_EQ(expect_ok(service().get_saved_roster(sample_.school))->version, first);

  // Deleting another version keeps the latest; deleting the latest's version removes it too.
  expect_ok(service().delete_roster_version(sample_.school, second));
  EXPECT_TRUE(expect_ok(service().get_saved_roster(sample_.school)));
  ASSERT_EQ(expect_ok(service().list_roster_results(sample_.school)).size(), 1u);
  expect_ok(service().delete_roster_version(sample_.school, first));
  EXPECT_FALSE(expect_ok(service().get_saved_roster(sample_.school)));

  // Saves a result again because the deletions left none; clearing then has to empty the list of
  // results too.
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  expect_ok(service().clear_saved_roster(sample_.school));
  EXPECT_TRUE(expect_ok(service().list_roster_results(sample_.school)).empty());
}

TEST_F(RosterOperationsTest, CopyLeavesTheRostersAndDeleteTakesThemAlong) {
  expect_ok(service().save_optimizer_result(sample_.school, run_result()));
  const SchoolSummary copy = expect_ok(service().copy_school(sample_.school, "Copy"));
  EXPECT_FALSE(expect_ok(service().get_saved_roster(copy.id)));
  EXPECT_TRUE(expect_ok(service().list_roster_results(copy.id)).empty());
  EXPECT_EQ(expect_ok(service().get_school(copy.id)).class_groups.size(), 2u);

  expect_ok(service().delete_school(sample_.school));
  EXPECT_EQ(service().get_school(sample_.school).error(),
            ServiceError::persistence("school not found"));
  // Asks the store directly, since the service no longer finds this school and the question is
  // what was left behind.
  EXPECT_FALSE(*rosters().load_latest(sample_.school));
  EXPECT_TRUE(rosters().list_results(sample_.school)->empty());
  // The copy has no rosters to delete, which counts as deleted.
  expect_ok(service().delete_school(copy.id));
  EXPECT_TRUE(expect_ok(service().list_schools()).empty());
}

}  // namespace
}  // namespace tessaryn::application
