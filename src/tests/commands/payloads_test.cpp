/*
 * Checks the JSON text that the payload functions produce for domain errors, roster solutions,
 * repair lists, validation issues and optimizer messages. Each test builds values in memory, hands
 * them to those functions and compares the resulting text, so a change in key order, number form
 * or the writing of a missing value fails here. Functions that yield a JSON value go through
 * `compact` first, while those that yield text are compared directly. The tests share only the two
 * fixed ids and the small helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/payloads/domain_error_payload.hpp"
#include "src/payloads/ipc_text.hpp"
#include "src/payloads/optimizer_progress_payloads.hpp"
#include "src/payloads/roster_payloads.hpp"
#include "src/payloads/validation_payloads.hpp"

namespace tessaryn::app::payloads {
namespace {

// The text must be a well-formed id, because `value()` is taken without looking at the parse
// result first.
domain::EntityId id(std::string_view text) { return domain::EntityId::parse(text).value(); }

// The two ids differ only in their last digit, so an id written under the wrong key shows up in
// the comparison.
const std::string kA = "00000000-0000-4000-8000-00000000000a";
const std::string kB = "00000000-0000-4000-8000-00000000000b";

// Each call makes its own writer, since `ipc_text` takes it by move and it cannot be used again
// afterwards.
std::string compact(const json::Value& value) {
  json::Writer writer = json::Writer::ipc();
  writer.value(value);
  return ipc_text(std::move(writer));
}

TEST(ErrorPayloads, DomainErrorsCarryTheirVariantNameAndTheLockingGroup) {
  using Kind = domain::DomainError::Kind;
  // A kind that carries no group gives an object with `code` alone: the `message` key is left out,
  // not written as null.
  EXPECT_EQ(compact(domain_error_object(Kind::DuplicatedSubjectName)),
            R"({"code":"DuplicatedSubjectName"})");
  // Backslashes in a raw string are literal, so this expects the quotes inside the group name to
  // be escaped and the ñ to pass through unchanged.
  EXPECT_EQ(
      compact(domain_error_object(
          domain::DomainError::requirement_locked_by_simultaneous_group("Grupo \"A\" ñ"))),
      R"({"code":"RequirementLockedBySimultaneousGroup","message":{"groupName":"Grupo \"A\" ñ"}})");
  EXPECT_EQ(compact(domain_error_object(
                domain::DomainError::elective_block_locked_by_simultaneous_group("g"))),
            R"({"code":"ElectiveBlockLockedBySimultaneousGroup","message":{"groupName":"g"}})");
}

TEST(RosterPayloads, SolutionsWriteEveryMemberWithTheirTimeAndFigureForms) {
  roster::RosterSolution solution;
  solution.metadata.status = roster::RosterStatus::Feasible;
  solution.metadata.objective_value = 42;
  // JSON has no form for infinity or NaN, so this bound and the NaN ideal objective below must
  // both come out as null.
  solution.metadata.best_objective_bound = std::numeric_limits<double>::infinity();
  solution.metadata.elapsed_secs = 1.25;
  solution.metadata.ideal_objective = std::nan("");
  // Large enough to switch to exponent form: it is expected as `1e16`, whereas the whole number 42
  // above keeps a decimal part and becomes `42.0`.
  solution.metadata.worst_objective = 1e16;
  // The two times cover both fraction forms: 250,000,000 nanoseconds are a quarter of a second,
  // giving `10:30:15.25`, while a time on the whole second still ends in `.0`. The count of -1
  // shows that negative numbers keep their sign.
  roster::RosteringSlot slot{.day_of_week = domain::DayOfWeek::Tuesday,
                             .start = domain::TimeOfDay::from_hms(8, 0).value(),
                             .end = domain::TimeOfDay::from_hms(10, 30, 15, 250'000'000).value(),
                             .on_call_teachers_required = -1,
                             .kind = domain::SlotKind::Break,
                             .turn_id = std::nullopt};
  solution.on_call_sessions.push_back({.slot = slot, .teacher_ids = {id(kA)}});
  solution.repairs.push_back(roster::DropSessions{.item = "Música",
                                                  .count = 2,
                                                  .class_group_id = std::nullopt,
                                                  .subject_id = std::nullopt,
                                                  .elective_block_id = id(kB)});
  // The version has not been set yet, so it is written as null, and lists without entries stay as
  // `[]`. Absent ids inside the repair are null too, so its keys are the same whichever id is
  // filled in.
  EXPECT_EQ(roster_solution(solution),
            R"({"metadata":{"status":"Feasible","objectiveValue":42.0,"bestObjectiveBound":null,)"
            R"("elapsedSecs":1.25,"idealObjective":null,"worstObjective":1e16},"version":null,)"
            R"("assignments":[],"repairs":[{"kind":"dropSessions","item":"Música","count":2,)"
            R"("classGroupId":null,"subjectId":null,"electiveBlockId":")" +
                kB +
                R"("}],)"
                R"("electiveSessions":[],"onCallSessions":[{"slot":{"dayOfWeek":"Tuesday",)"
                R"("start":"08:00:00.0","end":"10:30:15.25","onCallTeachersRequired":-1,)"
                R"("kind":"Break","turnId":null},"teacherIds":[")" +
                kA +
                R"("]}],)"
                R"("complementarySessions":[]})");
  solution.version = 7;
  // The full text was compared above, so only the fragment that changes with the version is looked
  // for.
  EXPECT_NE(optional_roster_solution(solution).find(R"("version":7,)"), std::string::npos);
  EXPECT_EQ(optional_roster_solution(std::nullopt), "null");

  // A run's answer is its roster, with the engine's failure last when there was one.
  const std::string roster = roster_solution(solution);
  // Without a failure the text equals the plain roster, so `solverFailure` is missing altogether
  // instead of null.
  EXPECT_EQ(optimizer_run_answer({.roster = solution, .solver_failure = std::nullopt}), roster);
  // The expected text is made by cutting the roster's closing brace and appending the extra member
  // with a new brace, which holds only while the failure is the last key.
  EXPECT_EQ(optimizer_run_answer(
                {.roster = solution, .solver_failure = "internal solver failure: clasp failed"}),
            roster.substr(0, roster.size() - 1) +
                R"(,"solverFailure":"internal solver failure: clasp failed"})");
}

TEST(RosterPayloads, RepairListsAreOneArrayPerAlternative) {
  EXPECT_EQ(repair_lists({}), "[]");
  // Two alternatives go in, the first with one repair and the second with two, and the nesting and
  // order must survive. Days are numbers here, unlike the day name in a roster slot.
  EXPECT_EQ(
      repair_lists(
          {{roster::RaiseWeeklyCap{.teacher = "Ana", .extra = 3}},
           {roster::AddRooms{.day = 4, .start = "09:00", .missing = 1},
            roster::UnblockTeacherSlot{
                .teacher = "Luis", .day = 0, .start = "08:00", .teacher_id = std::nullopt}}}),
      R"([[{"kind":"raiseWeeklyCap","teacher":"Ana","extra":3}],)"
      R"([{"kind":"addRooms","day":4,"start":"09:00","missing":1},)"
      R"({"kind":"unblockTeacherSlot","teacher":"Luis","day":0,"start":"08:00","teacherId":null}]])");
}

TEST(ValidationPayloads, IssuesLeaveOutAnAbsentEntityAndSortTheirParameters) {
  roster::ValidationIssue with_entity{
      .code = "VALIDATION_ROOM_TOO_SMALL", .entity_id = id(kA), .params = {}};
  // Added as required, available, ratio but expected as available, ratio, required, so the output
  // order does not depend on the order of these calls. Counts appear as integers, 29 and 24,
  // beside the floating 1.5.
  with_entity.add_count_param("required", 29).add_count_param("available", 24);
  with_entity.add_param("ratio", json::Value::floating(1.5));
  roster::ValidationIssue bare{
      .code = "ROSTER_EDIT_TEACHER_CLASH", .entity_id = std::nullopt, .params = {}};
  const std::vector<roster::ValidationIssue> issues = {with_entity, bare};
  // The second issue has no entity and so no `entityId` key, yet its empty `params` is still
  // written as `{}`.
  EXPECT_EQ(validation_issues(issues),
            R"([{"code":"VALIDATION_ROOM_TOO_SMALL","entityId":")" + kA +
                R"(","params":{"available":24,"ratio":1.5,"required":29}},)"
                R"({"code":"ROSTER_EDIT_TEACHER_CLASH","params":{}}])");
  EXPECT_EQ(validation_report({}), R"({"errors":[]})");
  EXPECT_EQ(validation_issues({}), "[]");
}

TEST(ProgressPayloads, EachMessageHasItsKeysInOrderAndNullForFiguresWithoutAValue) {
  const double inf = std::numeric_limits<double>::infinity();
  // An infinite objective becomes null while a real zero stays `0.0`, so a reader can tell "no
  // value" from zero.
  EXPECT_EQ(solution_progress({.solution_index = 3,
                               .objective_value = inf,
                               .best_objective_bound = 2.5,
                               .elapsed_secs = 1.0,
                               .ideal_objective = 0.0,
                               .worst_objective = 10.0}),
            R"({"solutionIndex":3,"objectiveValue":null,"bestObjectiveBound":2.5,)"
            R"("elapsedSecs":1.0,"idealObjective":0.0,"worstObjective":10.0})");
  using namespace optimizer;
  // Pairs one event alternative with the exact text expected for it.
  struct Case {
    OptimizerActivityEvent event;
    std::string json;
  };
  // The keys follow the order of the text, not of the struct: `RepairSuggested` sets its repair
  // first but `elapsedSecs` is written before it. `proof` is a name in `ProofFound` and a boolean
  // in `PlansExhausted`. Counters the snapshot leaves unset are written as 0, not dropped.
  const std::vector<Case> cases = {
      {RosterFound{.iteration = 2, .elapsed_secs = 0.5},
       R"({"kind":"rosterFound","iteration":2,"elapsedSecs":0.5})"},
      {ProofFound{.elapsed_secs = 1.5, .proof = Proof::SessionMustDrop},
       R"({"kind":"proofFound","elapsedSecs":1.5,"proof":"sessionMustDrop"})"},
      {PatternCut{.iteration = 1, .elapsed_secs = 2.0, .pin_count = 0, .days = {0, 6}, .items = {}},
       R"({"kind":"patternCut","iteration":1,"elapsedSecs":2.0,"pinCount":0,"days":[0,6],"items":[]})"},
      {PlansExhausted{.iteration = 4, .elapsed_secs = 3.0, .proof = true},
       R"({"kind":"plansExhausted","iteration":4,"elapsedSecs":3.0,"proof":true})"},
      {RepairSuggested{.repair = roster::RaiseWeeklyCap{.teacher = "Ana", .extra = 2},
                       .elapsed_secs = 4.0},
       R"({"kind":"repairSuggested","elapsedSecs":4.0,"repair":{"kind":"raiseWeeklyCap","teacher":"Ana","extra":2}})"},
      {ElasticSnapshot{.elapsed_secs = 5.0, .sessions_placed = 7, .sessions_total = 9},
       R"({"kind":"elasticSnapshot","elapsedSecs":5.0,"sessionsPlaced":7,"sessionsTotal":9,)"
       R"("teacherBlocksKept":0,"teacherBlocksTotal":0,"avoidancesKept":0,"avoidancesTotal":0,)"
       R"("weeklyCapMet":0,"weeklyCapTotal":0,"dailyMinimumMet":0,"dailyMinimumTotal":0,)"
       R"("onCallCovered":0,"onCallTotal":0,"activityHoursMet":0,"activityHoursTotal":0,)"
       R"("roomSlotsOk":0,"roomSlotsTotal":0,"pinsKept":0,"pinsTotal":0})"},
      {SolverFailed{.elapsed_secs = 6.0,
                    .message = "internal solver failure: clasp ended without a result"},
       R"({"kind":"solverFailed","elapsedSecs":6.0,)"
       R"("message":"internal solver failure: clasp ended without a result"})"},
  };
  // `EXPECT_EQ` lets the loop go on after a mismatch, so one run reports each event whose text
  // differs.
  for (const Case& c : cases) EXPECT_EQ(optimizer_activity(c.event), c.json);
}

}  // namespace
}  // namespace tessaryn::app::payloads
