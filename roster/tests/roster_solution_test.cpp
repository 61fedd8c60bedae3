/*
 * Checks the JSON form of a RosterSolution in both directions. One fixed roster is compared with a
 * stored file character by character and read back, further tests feed the reader shorter and
 * alternative spellings, and the repairs, tagged records of several kinds, go through a round
 * trip. The writer refuses figures that are not finite, which is why metadata_of_run turns the raw
 * figures of a run into finite ones.
 */
#include "roster/src/results/roster_solution.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "roster/tests/support/roster_fixtures.hpp"
#include "roster/tests/support/run_metadata.hpp"

namespace tessaryn::roster {
namespace {

using domain::DayOfWeek;
using namespace testing;

std::string read_data_file(const std::string& name) {
  // Binary mode keeps line ends as stored, which the exact comparison needs. A file that cannot be
  // opened gives an empty string rather than an error, so the caller has to check for that.
  std::ifstream file(std::string(TESSARYN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every record and every value form of a roster file at least once.
RosterSolution golden_roster() {
  RosterSolution roster;
  // The figures cover a whole number, a fraction, a very large one, a tiny negative one and zero,
  // so the number format is fixed for each.
  roster.metadata = RosterSolutionMetadata{.status = RosterStatus::Incomplete,
                                           .objective_value = 12.0,
                                           .best_objective_bound = 0.25,
                                           .elapsed_secs = 1e16,
                                           .ideal_objective = -1.5e-7,
                                           .worst_objective = 0.0};
  roster.version = 12;
  roster.assignments.push_back(RosteredAssignment{.class_group_id = class_group(1),
                                                  .subject_id = subject(1),
                                                  .teacher_id = teacher(1),
                                                  .co_teacher_id = std::nullopt,
                                                  .room_id = room(1),
                                                  .slot = slot(DayOfWeek::Monday, 8)});
  // The on-call count of -1 puts a negative whole number into the file. The start set below is a
  // quarter of a second past 9:00, as 250,000,000 nanoseconds are 0.25 s, which a time text in
  // whole seconds would lose.
  RosteringSlot half_past = slot(DayOfWeek::Tuesday, 9, -1, turn(1));
  half_past.start = at(9, 0, 0, 250'000'000);
  half_past.kind = domain::SlotKind::Break;
  roster.assignments.push_back(RosteredAssignment{.class_group_id = class_group(2),
                                                  .subject_id = subject(2),
                                                  .teacher_id = teacher(2),
                                                  .co_teacher_id = teacher(3),
                                                  .room_id = room(2),
                                                  .slot = half_past});
  roster.repairs.push_back(AddRooms{.day = 0, .start = "08:00", .missing = 2});
  roster.repairs.push_back(DropSessions{.item = "1A/Maths",
                                        .count = 1,
                                        .class_group_id = class_group(1),
                                        .subject_id = subject(1),
                                        .elective_block_id = std::nullopt});
  roster.elective_sessions.push_back(RosteredElectiveSession{
      .block_id = block(1),
      .slot = slot(DayOfWeek::Wednesday, 10),
      .participating_class_group_ids = {class_group(1), class_group(2)},
      .subject_sessions = {RosteredElectiveSubjectSession{.subject_id = subject(3),
                                                          .teacher_id = teacher(4),
                                                          .co_teacher_id = std::nullopt,
                                                          .room_id = room(3)}}});
  roster.on_call_sessions.push_back(RosteredOnCallSession{
      .slot = slot(DayOfWeek::Friday, 11, 2, turn(1)), .teacher_ids = {teacher(1), teacher(2)}});
  // A session with no teachers is still written and read back, not dropped.
  roster.complementary_sessions.push_back(RosteredComplementarySession{
      .activity_id = activity(1), .slot = slot(DayOfWeek::Thursday, 12), .teacher_ids = {}});
  return roster;
}

TEST(RosterSolution, WritesTheGoldenRosterFileAndReadsItBack) {
  const std::string golden = read_data_file("roster.json");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(RosterSolution::write_json_pretty(golden_roster()).value(), golden);
  // Reading starts from the stored text, not from what was just written, so a mistake shared by
  // writer and reader cannot cancel out.
  auto read = RosterSolution::read_json(golden);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, golden_roster());
}

}  // namespace
}  // namespace tessaryn::roster

namespace tessaryn::roster {
namespace {

using domain::DayOfWeek;
using namespace testing;

const std::string& kMetadata = kMetadataText;

TEST(RosterSolution, FillsAbsentMembersAndWritesEveryKeyBack) {
  auto minimal = RosterSolution::read_json(R"({"metadata":)" + kMetadata + R"(,"assignments":[]})");
  ASSERT_TRUE(minimal) << minimal.error().message;
  EXPECT_EQ(minimal->version, std::nullopt);
  EXPECT_EQ(minimal->metadata.elapsed_secs, 12.0);
  EXPECT_EQ(minimal->metadata.ideal_objective, 0.0);
  // The array form gives the members by position: metadata, version, assignments. A null version
  // equals an absent one, and the lists left off the end become empty.
  EXPECT_EQ(*minimal, RosterSolution::read_json("[" + kMetadata + ",null,[]]").value());
  // Members come out in a fixed order, with null for the absent version and "[]" for an empty
  // list. Whole figures keep their ".0", and no newline follows the last brace.
  EXPECT_EQ(RosterSolution::write_json_pretty(*minimal).value(),
            "{\n"
            "  \"metadata\": {\n"
            "    \"status\": \"Optimal\",\n"
            "    \"objectiveValue\": 1.0,\n"
            "    \"bestObjectiveBound\": 1.0,\n"
            "    \"elapsedSecs\": 12.0,\n"
            "    \"idealObjective\": 0.0,\n"
            "    \"worstObjective\": 0.0\n"
            "  },\n"
            "  \"version\": null,\n"
            "  \"assignments\": [],\n"
            "  \"repairs\": [],\n"
            "  \"electiveSessions\": [],\n"
            "  \"onCallSessions\": [],\n"
            "  \"complementarySessions\": []\n"
            "}");
}

TEST(RosterSolution, ReadsTheOtherFormsOfSlotsTimesAndIds) {
  // Braces and capital digits are accepted in an id; the final A is hexadecimal, so this is class
  // group 10. The subject id below has no hyphens and the teacher id has a urn:uuid prefix.
  const std::string upper_id = R"("{30000000-0000-0000-0000-00000000000A}")";
  // The start has ten decimal places, a tenth of a nanosecond, which is dropped and leaves 8:00
  // exactly. The end comes as an array that begins with hour and minute, and the kind as an object
  // with one key. Members may stand in another order than the writer's, and the unknown "extra" is
  // skipped.
  const std::string text =
      R"({"metadata":)" + kMetadata +
      R"(,"assignments":[{"slot":{"kind":{"Break":null},"end":[8,50,0,0],)"
      R"("start":"08:00:00.0000000001","dayOfWeek":"Monday","extra":[1]},)"
      R"("classGroupId":)" +
      upper_id + R"(,"subjectId":"100000000000000000000000000000aa",)" +
      R"("teacherId":"urn:uuid:20000000-0000-0000-0000-000000000001",)"
      R"("roomId":"60000000-0000-0000-0000-000000000001","coTeacherId":null}]})";
  auto read = RosterSolution::read_json(text);
  ASSERT_TRUE(read) << read.error().message;
  const RosteredAssignment& lesson = read->assignments.at(0);
  EXPECT_EQ(lesson.class_group_id, class_group(10));
  EXPECT_EQ(lesson.subject_id, subject(0xaa));
  EXPECT_EQ(lesson.teacher_id, teacher(1));
  EXPECT_EQ(lesson.co_teacher_id, std::nullopt);
  EXPECT_EQ(lesson.slot, (RosteringSlot{.day_of_week = DayOfWeek::Monday,
                                        .start = at(8),
                                        .end = at(8, 50),
                                        .on_call_teachers_required = 0,
                                        .kind = domain::SlotKind::Break,
                                        .turn_id = std::nullopt}));
}

TEST(RosterSolution, RefusesToWriteNonFiniteFigures) {
  for (const double figure :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    RosterSolution roster;
    // JSON has no number for infinity or NaN, so the write has to fail instead of producing text
    // that is not valid JSON.
    roster.metadata.best_objective_bound = figure;
    EXPECT_FALSE(RosterSolution::write_json_pretty(roster)) << figure;
  }
}

TEST(RosterSolutionMetadata, MakesTheFiguresOfARunFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The bound of minus infinity takes the objective, 40, while the NaN time and the infinite worst
  // objective become 0.
  const auto metadata = metadata_of_run(RosterStatus::Feasible, 40.0, -inf, nan, 10.0, inf);
  EXPECT_EQ(metadata, (RosterSolutionMetadata{.status = RosterStatus::Feasible,
                                              .objective_value = 40.0,
                                              .best_objective_bound = 40.0,
                                              .elapsed_secs = 0.0,
                                              .ideal_objective = 10.0,
                                              .worst_objective = 0.0}));
  // With a NaN objective the infinite bound must take the objective's replacement, 0. Copying the
  // raw objective would carry the NaN over.
  EXPECT_EQ(metadata_of_run(RosterStatus::Unknown, nan, inf, 1, 0, 0),
            (RosterSolutionMetadata{RosterStatus::Unknown, 0.0, 0.0, 1.0, 0.0, 0.0}));
  // Finite figures pass unchanged.
  EXPECT_EQ(metadata_of_run(RosterStatus::Optimal, 3.5, 3.0, 1.25, 1.0, 9.0),
            (RosterSolutionMetadata{RosterStatus::Optimal, 3.5, 3.0, 1.25, 1.0, 9.0}));
}

TEST(RosterRepair, EveryKindReadsBackAsWritten) {
  // DropSessions has three optional ids, and setting only the block shows that it does not land in
  // another's place.
  const std::vector<RosterRepair> repairs = {
      UnblockTeacherSlot{"Ana", 6, "08:05", teacher(1)},
      UnblockTeacherSlot{"Ana", 0, "08:05", std::nullopt},
      RaiseWeeklyCap{"Ana", 2},
      EaseDailyMinimum{"Ana", 4, 1},
      DropSessions{"elective Arts", 3, std::nullopt, std::nullopt, block(1)},
      AddOnCallCover{1, "11:00", 2},
      CompleteActivity{"Library", 4, activity(1)},
      AddRooms{0, "08:00", 2},
      AddRoomCapacity{"Lab", 1, room(1)},
      UnpinSlot{"1A/Maths", 2, "09:00", class_group(1), subject(1), std::nullopt},
  };
  RosterSolution roster;
  roster.repairs = repairs;
  // Only the values are compared, so a key misnamed alike in writer and reader would pass here;
  // the golden file fixes the spelling for the two kinds it holds.
  auto read = RosterSolution::read_json(RosterSolution::write_json_pretty(roster).value());
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->repairs, repairs);
}

TEST(RosterRepair, ReadsTheTagAnywhereAndTheArrayForm) {
  const auto read = [](const std::string& repair) {
    auto roster = RosterSolution::read_json(R"({"metadata":)" + kMetadata +
                                            R"(,"assignments":[],"repairs":[)" + repair + "]}");
    // Both arms are wrapped in the same result type because a conditional expression needs one
    // common type.
    return roster ? json::Result<RosterRepair>(roster->repairs.at(0))
                  : json::Result<RosterRepair>(std::unexpected(roster.error()));
  };
  // The kind comes last, so the members before it have to be kept until the repair type is known.
  // The unknown "note" is skipped even though it is repeated with another type of value.
  EXPECT_EQ(
      read(R"({"teacher":"T1","extra":2,"note":1,"note":[],"kind":"raiseWeeklyCap"})").value(),
      RosterRepair(RaiseWeeklyCap{"T1", 2}));
  EXPECT_EQ(read(R"(["raiseWeeklyCap","T1",2])").value(), RosterRepair(RaiseWeeklyCap{"T1", 2}));
  // In the array form the tag comes first and the fields follow in order. The trailing teacher id
  // may be left off, and day 7 is taken as given.
  EXPECT_EQ(read(R"(["unblockTeacherSlot","T1",7,"08:00"])").value(),
            RosterRepair(UnblockTeacherSlot{"T1", 7, "08:00", std::nullopt}));
  // DropSessions has no teacherId, so that member is ignored; a count of 0 is accepted and the
  // absent ids stay unset.
  EXPECT_EQ(read(R"({"kind":"dropSessions","item":"x","count":0,"teacherId":null})").value(),
            RosterRepair(DropSessions{"x", 0, std::nullopt, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace tessaryn::roster
