// The stored forms read back: the golden log lines, what readers accept, and one table of
// what they refuse with their messages.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "roster/src/edits/roster_edit_envelope.hpp"
#include "roster/src/results/roster_result_summary.hpp"
#include "roster/src/results/roster_solution.hpp"
#include "roster/tests/support/roster_fixtures.hpp"

namespace tessaryn::roster {
namespace {

using domain::DayOfWeek;
using namespace testing;

// A reference, not a copy: it is bound to the shared fixture before any dynamic initialization
// runs, and the helpers below read it only when a test calls them.
const std::string& kMetadata = kMetadataText;
const std::string kSlot = R"({"dayOfWeek":"Monday","start":"08:00:00.0","end":"08:50:00.0"})";
// Carries its own JSON quotes, so the helpers splice it in as a complete value. One id fills the
// class group, subject, teacher, room and event id places alike, since the table looks at how a
// field is read and not at whether the ids belong together.
const std::string kId = R"("30000000-0000-0000-0000-000000000001")";

// Builds a roster with one assignment that has its four ids but no slot. The argument goes in
// straight after `roomId`, so it has to be empty or start with a comma. With an empty string the
// reader stops at the missing `slot`; with `,"teacherId":null` the second `teacherId` is refused
// as a duplicate before the absent slot is noticed.
std::string roster_with(const std::string& assignment_members) {
  return R"({"metadata":)" + kMetadata + R"(,"assignments":[{"classGroupId":)" + kId +
         R"(,"subjectId":)" + kId + R"(,"teacherId":)" + kId + R"(,"roomId":)" + kId +
         assignment_members + "}]}";
}
// The slot is passed as raw JSON, object or array, without a leading comma. It completes the one
// assignment, so a refusal of this text is about the slot itself.
std::string roster_with_slot(const std::string& slot) { return roster_with(R"(,"slot":)" + slot); }
// Takes the repair as raw JSON. The empty `assignments` satisfies a required field, which leaves
// the repair as the only part a row varies.
std::string roster_with_repair(const std::string& repair) {
  return R"({"metadata":)" + kMetadata + R"(,"assignments":[],"repairs":[)" + repair + "]}";
}
// Starts from a line that the reader takes whole, as the `trailing characters` row shows by
// getting past it to the ` {}` behind. Extra members need a leading comma. They come last, so
// `,"version":3` is met as the second `version` and refused as a duplicate even though both values
// agree.
std::string summary_line(const std::string& extra_members) {
  return R"({"version":3,"status":"Feasible","objectiveValue":1,"bestObjectiveBound":0,)"
         R"("elapsedSecs":2.5)" +
         extra_members + "}";
}
// The event goes last, behind good `seq`, `eventId`, `at` and `actor` members, so a refusal is
// about the event. It is spliced in without quotes, which lets a row pass a bare `1`, an array or
// an object.
std::string envelope_with(const std::string& event) {
  return R"({"seq":1,"eventId":)" + kId +
         R"(,"at":"2025-03-04T10:30:30Z","actor":"local",)"
         R"("event":)" +
         event + "}";
}
// Nests the key two levels down, as the `session` of a `roomChanged` event inside an envelope. The
// `type` and `roomId` before it are good, so rows built here exercise the key's own tag, `kind`,
// and its members.
std::string key_event(const std::string& key) {
  return envelope_with(R"({"type":"roomChanged","roomId":)" + kId + R"(,"session":)" + key + "}");
}

// Each value selects one `read_json` function; a new value needs its own case in `error_of`, which
// otherwise returns an empty string.
enum class Reader { roster, summary, envelope };

// Reduces the results of the three readers to one string so that a single table can cover them.
// Text that a reader takes comes back as `accepted`, so a row whose fault goes unnoticed fails
// with a readable difference instead of asking a success for its error.
std::string error_of(Reader reader, const std::string& text) {
  auto message = [](const auto& read) {
    return read ? std::string("accepted") : read.error().message;
  };
  switch (reader) {
    case Reader::roster:
      return message(RosterSolution::read_json(text));
    case Reader::summary:
      return message(RosterResultSummary::read_json(text));
    case Reader::envelope:
      return message(RosterEditEnvelope::read_json(text));
  }
  return {};
}

std::string without_position(const std::string& message) {
  static const std::regex position(" at line [0-9]+ column [0-9]+$");
  return std::regex_replace(message, position, "");
}

// Compares the whole message, not a fragment, so wording, backticks and the order of listed
// variants are all part of what is checked. Some texts hold two faults and thereby fix which is
// reported first: `{"seq":1,"seq":1}` also lacks `eventId`, yet the duplicate wins because it is
// met while members are still being read.
TEST(StoredForms, RefuseFaultsWithTheirMessages) {
  // Taken from the parser rather than typed out, so the `coTeacherId` row checks that the reader
  // hands on the id parser's own message. `parse` has to refuse this text, or there is no error to
  // take.
  const std::string bad_uuid = domain::EntityId::parse("nope").error();
  struct Case {
    Reader reader;
    std::string text;
    // Written without a position, because only the actual message is stripped before the
    // comparison; a suffix here would never match.
    std::string message;
  };
  // Structs may also be written as arrays: too short names the struct and its size, too long says
  // `elements in sequence`. For tagged values the tag is not counted, so `["raiseWeeklyCap","T1"]`
  // reports length 1 of 2. The number is not always the count of elements written: the roster
  // array holding just the metadata reports 2. For numbers, 2147483648, 256 and 4294967296 are one
  // above the largest i32, u8 and u32 and count as invalid values, while `2.0` for an i32 is an
  // invalid type.
  const std::vector<Case> cases = {
      // Roster files.
      {Reader::roster, "{}", "missing field `metadata`"},
      {Reader::roster, R"({"metadata":)" + kMetadata + "}", "missing field `assignments`"},
      {Reader::roster, R"({"Metadata":)" + kMetadata + R"(,"assignments":[]})",
       "missing field `metadata`"},
      {Reader::roster,
       R"({"metadata":)" + kMetadata + R"(,"version":null,"version":1,"assignments":[]})",
       "duplicate field `version`"},
      {Reader::roster, "[" + kMetadata + "]",
       "invalid length 2, expected struct RosterSolution with 7 elements"},
      {Reader::roster, "[" + kMetadata + ",null,[],[],[],[],[],[]]",
       "invalid length 8, expected 7 elements in sequence"},
      {Reader::roster, R"("roster")",
       "invalid type: string \"roster\", expected struct RosterSolution"},
      {Reader::roster, R"({"metadata":{"status":"optimal"},"assignments":[]})",
       "unknown variant `optimal`, expected one of `Optimal`, `Feasible`, `Infeasible`, `Unknown`, "
       "`Incomplete`"},
      {Reader::roster, R"({"metadata":{"status":"Optimal","objectiveValue":1},"assignments":[]})",
       "missing field `bestObjectiveBound`"},
      {Reader::roster, R"({"metadata":[],"assignments":[]})",
       "invalid length 0, expected struct RosterSolutionMetadata with 6 elements"},
      {Reader::roster, R"({"metadata":)" + kMetadata + R"(,"version":-1,"assignments":[]})",
       "invalid value: integer `-1`, expected u64"},
      {Reader::roster, R"({"metadata":)" + kMetadata + R"(,"version":1.0,"assignments":[]})",
       "invalid type: floating point `1.0`, expected u64"},
      {Reader::roster, R"({"metadata":)" + kMetadata + R"(,"assignments":[null]})",
       "invalid type: null, expected struct RosteredAssignment"},
      {Reader::roster, R"({"metadata":)" + kMetadata + R"(,"assignments":null})",
       "invalid type: null, expected a sequence"},
      {Reader::roster, R"({"metadata":)" + kMetadata + R"(,"assignments":[]} x)",
       "trailing characters"},
      {Reader::roster, roster_with(""), "missing field `slot`"},
      {Reader::roster, roster_with(R"(,"teacherId":null)"), "duplicate field `teacherId`"},
      {Reader::roster, roster_with(R"(,"coTeacherId":"nope")"), bad_uuid},
      {Reader::roster, roster_with(R"(,"coTeacherId":7)"),
       "invalid type: integer `7`, expected a formatted UUID string"},
      {Reader::roster, roster_with_slot(R"({"dayOfWeek":"Monday","start":"08:00:00.0"})"),
       "missing field `end`"},
      {Reader::roster, roster_with_slot(R"(["Monday","08:00:00.0"])"),
       "invalid length 2, expected struct RosteringSlot with 6 elements"},
      {Reader::roster,
       roster_with_slot(
           R"({"dayOfWeek":"Monday","start":"08:00:00.0","end":"08:50:00.0","kind":"break"})"),
       "unknown variant `break`, expected `Class` or `Break`"},
      {Reader::roster,
       roster_with_slot(R"({"dayOfWeek":"monday","start":"08:00:00.0","end":"08:50:00.0"})"),
       "unknown variant `monday`, expected one of `Monday`, `Tuesday`, `Wednesday`, `Thursday`, "
       "`Friday`, `Saturday`, `Sunday`"},
      {Reader::roster,
       roster_with_slot(
           R"({"dayOfWeek":"Monday","start":"08:00:00.0","end":"08:50:00.0","onCallTeachersRequired":2147483648})"),
       "invalid value: integer `2147483648`, expected i32"},
      {Reader::roster,
       roster_with_slot(
           R"({"dayOfWeek":"Monday","start":"08:00:00.0","end":"08:50:00.0","onCallTeachersRequired":2.0})"),
       "invalid type: floating point `2.0`, expected i32"},
      {Reader::roster,
       roster_with_slot(R"({"dayOfWeek":"Monday","start":"08:00:00","end":"08:50:00.0"})"),
       "invalid time of day `08:00:00`, expected HH:MM:SS and a fraction"},
      {Reader::roster,
       roster_with_slot(R"({"dayOfWeek":"Monday","start":"24:00:00.0","end":"08:50:00.0"})"),
       "time of day `24:00:00.0` is out of range"},
      {Reader::roster,
       roster_with_slot(R"({"dayOfWeek":"Monday","start":[8,0,0],"end":"08:50:00.0"})"),
       "expected nanosecond"},
      {Reader::roster,
       roster_with_slot(R"({"dayOfWeek":"Monday","start":[24,0,0,0],"end":"08:50:00.0"})"),
       "invalid value: integer `24`, expected a value in the range 0..=23"},
      {Reader::roster, roster_with_slot(R"({"dayOfWeek":"Monday","start":8,"end":"08:50:00.0"})"),
       "invalid type: integer `8`, expected a `Time`"},
      // Repairs inside a roster file.
      {Reader::roster, roster_with_repair("{}"), "missing field `kind`"},
      {Reader::roster, roster_with_repair("[]"), "missing field `kind`"},
      {Reader::roster, roster_with_repair(R"({"kind":"addRooms","kind":"addRooms"})"),
       "duplicate field `kind`"},
      {Reader::roster, roster_with_repair(R"({"kind":"UnblockTeacherSlot"})"),
       "unknown variant `UnblockTeacherSlot`, expected one of `unblockTeacherSlot`, "
       "`raiseWeeklyCap`, `easeDailyMinimum`, `dropSessions`, `addOnCallCover`, "
       "`completeActivity`, `addRooms`, `addRoomCapacity`, `unpinSlot`"},
      {Reader::roster, roster_with_repair(R"({"kind":0})"),
       "invalid type: integer `0`, expected variant identifier"},
      {Reader::roster, roster_with_repair(R"("addRooms")"),
       "invalid type: string \"addRooms\", expected internally tagged enum RosterRepair"},
      {Reader::roster, roster_with_repair(R"({"kind":"unblockTeacherSlot","start":"08:00"})"),
       "missing field `teacher`"},
      {Reader::roster, roster_with_repair(R"({"kind":"raiseWeeklyCap","extra":1,"extra":1})"),
       "duplicate field `extra`"},
      {Reader::roster, roster_with_repair(R"(["raiseWeeklyCap","T1"])"),
       "invalid length 1, expected struct variant RosterRepair::RaiseWeeklyCap with 2 elements"},
      {Reader::roster, roster_with_repair(R"(["unblockTeacherSlot","T1",0,"08:00",null,1])"),
       "invalid length 5, expected 4 elements in sequence"},
      {Reader::roster,
       roster_with_repair(R"({"kind":"addRooms","day":256,"start":"08:00","missing":1})"),
       "invalid value: integer `256`, expected u8"},
      {Reader::roster,
       roster_with_repair(R"({"kind":"addRooms","day":-1,"start":"08:00","missing":1})"),
       "invalid value: integer `-1`, expected u8"},
      {Reader::roster,
       roster_with_repair(R"({"kind":"addRooms","day":1.0,"start":"08:00","missing":1})"),
       "invalid type: floating point `1.0`, expected u8"},
      {Reader::roster,
       roster_with_repair(R"({"kind":"addRooms","day":"Monday","start":"08:00","missing":1})"),
       "invalid type: string \"Monday\", expected u8"},
      {Reader::roster,
       roster_with_repair(R"({"kind":"dropSessions","item":"x","count":4294967296})"),
       "invalid value: integer `4294967296`, expected u32"},
      {Reader::roster, roster_with_repair(R"({"kind":"raiseWeeklyCap","teacher":null,"extra":1})"),
       "invalid type: null, expected a string"},
      // Run-log lines.
      {Reader::summary, R"({"objectiveValue":1})", "missing field `version`"},
      {Reader::summary,
       R"({"version":1,"status":"Optimal","objectiveValue":1,"bestObjectiveBound":1})",
       "missing field `elapsedSecs`"},
      {Reader::summary, R"([1,"Optimal",1.0,1.0,0.0,0.0])",
       "invalid length 6, expected struct RosterResultSummary with 10 elements"},
      {Reader::summary, R"([1,"Optimal",1.0,1.0,0.0,0.0,2.0,null,0,0,0])",
       "invalid length 11, expected 10 elements in sequence"},
      {Reader::summary, "true",
       "invalid type: boolean `true`, expected struct RosterResultSummary"},
      {Reader::summary, summary_line(R"(,"version":3)"), "duplicate field `version`"},
      {Reader::summary, summary_line(R"(,"solvedAt":1)"),
       "invalid type: integer `1`, expected an RFC3339-formatted `OffsetDateTime`"},
      {Reader::summary, summary_line(R"(,"sessionsPlaced":-1)"),
       "invalid value: integer `-1`, expected u32"},
      {Reader::summary, summary_line(R"(,"sessionsTotal":1.5)"),
       "invalid type: floating point `1.5`, expected u32"},
      {Reader::summary, summary_line(R"(,"status":"Feasible")"), "duplicate field `status`"},
      {Reader::summary, summary_line("") + " {}", "trailing characters"},
      // Edit-log lines.
      {Reader::envelope, R"({"eventId":)" + kId + "}", "missing field `seq`"},
      {Reader::envelope, R"({"seq":1,"seq":1})", "duplicate field `seq`"},
      {Reader::envelope, R"([1,)" + kId + R"(,"2025-03-04T10:30:30Z","local"])",
       "invalid length 4, expected struct RosterEditEnvelope with 5 elements"},
      {Reader::envelope, R"("line")",
       "invalid type: string \"line\", expected struct RosterEditEnvelope"},
      {Reader::envelope, R"({"seq":-1})", "invalid value: integer `-1`, expected u64"},
      {Reader::envelope, envelope_with("1"),
       "invalid type: integer `1`, expected internally tagged enum RosterEditEvent"},
      {Reader::envelope, envelope_with("{}"), "missing field `type`"},
      {Reader::envelope, envelope_with("[]"), "missing field `type`"},
      {Reader::envelope, envelope_with(R"({"type":"RoomsSwapped"})"),
       "unknown variant `RoomsSwapped`, expected one of `roomsSwapped`, `roomChanged`, "
       "`onCallAssigned`, `onCallUnassigned`, `complementaryAssigned`, `complementaryUnassigned`"},
      {Reader::envelope, envelope_with(R"({"type":"roomChanged","type":"roomChanged"})"),
       "duplicate field `type`"},
      {Reader::envelope, envelope_with(R"(["onCallUnassigned","Monday","08:00:00.0"])"),
       "invalid length 2, expected struct variant RosterEditEvent::OnCallUnassigned with 3 "
       "elements"},
      {Reader::envelope,
       envelope_with(R"(["onCallUnassigned","Monday","08:00:00.0",)" + kId + ",1]"),
       "invalid length 4, expected 3 elements in sequence"},
      {Reader::envelope,
       envelope_with(
           R"({"type":"onCallUnassigned","dayOfWeek":"Monday","start":"08:00:00.0","teacherId":null})"),
       "invalid type: null, expected a formatted UUID string"},
      {Reader::envelope,
       envelope_with(
           R"({"type":"onCallUnassigned","dayOfWeek":"Monday","start":"10:15:00","teacherId":)" +
           kId + "}"),
       "invalid time of day `10:15:00`, expected HH:MM:SS and a fraction"},
      {Reader::envelope,
       envelope_with(
           R"({"type":"onCallUnassigned","dayOfWeek":"Monday","start":"9:00:00.0","teacherId":)" +
           kId + "}"),
       "invalid time of day `9:00:00.0`, expected HH:MM:SS and a fraction"},
      {Reader::envelope, envelope_with(R"({"type":"onCallAssigned","teacherId":)" + kId + "}"),
       "missing field `slot`"},
      {Reader::envelope,
       envelope_with(R"({"type":"onCallAssigned","teacherId":)" + kId +
                     R"(,"slot":["Monday","08:00:00.0","08:50:00.0",0,"Class",null,1]})"),
       "invalid length 7, expected 6 elements in sequence"},
      {Reader::envelope, envelope_with(R"({"type":"onCallUnassigned"})"),
       "missing field `dayOfWeek`"},
      {Reader::envelope,
       key_event(R"({"kind":"assignment","classGroupId":)" + kId + R"(,"subjectId":)" + kId +
                 R"(,"dayOfWeek":"Monday"})"),
       "missing field `start`"},
      {Reader::envelope, key_event(R"({"classGroupId":)" + kId + "}"), "missing field `kind`"},
      {Reader::envelope, key_event(R"({"kind":"Assignment"})"),
       "unknown variant `Assignment`, expected `assignment` or `electiveSubject`"},
      {Reader::envelope, key_event(R"({"kind":"assignment","kind":"assignment"})"),
       "duplicate field `kind`"},
      {Reader::envelope, key_event(R"(["assignment",)" + kId + "," + kId + R"(,"Monday"])"),
       "invalid length 3, expected struct variant RosterSessionKey::Assignment with 4 elements"},
      {Reader::envelope,
       key_event(R"(["electiveSubject",)" + kId + "," + kId + R"(,"Monday","08:00:00.0",1])"),
       "invalid length 5, expected 4 elements in sequence"},
      {Reader::envelope, key_event(R"("assignment")"),
       "invalid type: string \"assignment\", expected internally tagged enum RosterSessionKey"},
      {Reader::envelope, key_event(R"({"kind":"assignment","classGroupId":"x"})"),
       domain::EntityId::parse("x").error()},
      {Reader::envelope, R"({"seq":1,"at":"2025-03-04 10:30:30Z"})",
       domain::read_rfc3339("2025-03-04 10:30:30Z").error()},
  };
  for (const Case& c : cases) {
    // `EXPECT_EQ` carries on after a mismatch, so one run reports each failing row; the text is
    // printed because rows have no name.
    EXPECT_EQ(without_position(error_of(c.reader, c.text)), c.message) << c.text;
  }
}

// The table drops positions, so this is the test here that pins them; it calls `error_of` directly
// and keeps the suffix.
TEST(StoredForms, ErrorsEndWithTheirPosition) {
  // Lines and columns count from 1. The second line has two spaces, ten characters of quoted
  // `metadata`, a colon and a space, which makes 14, so the `1` stands in column 15. Changing the
  // indentation in the text moves the expected column.
  EXPECT_EQ(
      error_of(Reader::roster, "{\n  \"metadata\": 1\n}"),
      "invalid type: integer `1`, expected struct RosterSolutionMetadata at line 2 column 15");
}

}  // namespace
}  // namespace tessaryn::roster
