// The compact lines of the run log and of the edit logs.
#include <gtest/gtest.h>

#include <string>

#include "json/src/parser.hpp"
#include "roster/src/edits/roster_edit_envelope.hpp"
#include "roster/src/results/roster_result_summary.hpp"
#include "roster/tests/support/edit_school.hpp"
#include "roster/tests/support/roster_fixtures.hpp"

namespace tessaryn::roster {
namespace {

using domain::DayOfWeek;
using domain::Timestamp;
using namespace testing;

// The offset is in seconds and 0 unless given. The result is dereferenced directly, so the
// arguments must form a valid timestamp.
Timestamp utc(std::int64_t seconds, std::uint32_t nanosecond = 0, std::int32_t offset = 0) {
  return *Timestamp::from_unix(seconds, nanosecond, offset);
}

// 2025-03-04T10:30:30Z
constexpr std::int64_t kMarchFourth = 1741084230;

TEST(RosterResultSummary, WritesTheGoldenRunLogLine) {
  // The values are chosen for their text: 40.0 keeps its fraction, 1e16 is written with an
  // exponent, and 120,000,000 nanoseconds become ".12" without trailing zeros.
  const RosterResultSummary summary{.version = 12,
                                    .status = RosterStatus::Feasible,
                                    .objective_value = 40.0,
                                    .best_objective_bound = 38.5,
                                    .ideal_objective = 0.0,
                                    .worst_objective = 1e16,
                                    .elapsed_secs = 12.0,
                                    .solved_at = utc(kMarchFourth, 120'000'000),
                                    .sessions_placed = 43,
                                    .sessions_total = 45};
  const std::string golden =
      R"({"version":12,"status":"Feasible","objectiveValue":40.0,"bestObjectiveBound":38.5,)"
      R"("idealObjective":0.0,"worstObjective":1e16,"elapsedSecs":12.0,)"
      R"("solvedAt":"2025-03-04T10:30:30.12Z","sessionsPlaced":43,"sessionsTotal":45})";
  // Writing must give the exact line, key order included, and reading that line must give back an
  // equal summary.
  EXPECT_EQ(RosterResultSummary::write_json(summary).value(), golden);
  EXPECT_EQ(RosterResultSummary::read_json(golden).value(), summary);
}

TEST(RosterResultSummary, ReadsDefaultsOffsetsAndTheArrayForm) {
  // The array form is read by position: version, status, the two objective values, ideal, worst,
  // elapsed. The seven elements stop before the instant and the two session counts, which take
  // their defaults, and the whole numbers are read as doubles.
  const auto seven = RosterResultSummary::read_json(R"([3,"Optimal",1,1,0,0,2])").value();
  // The ideal and worst objectives are left out of the expected value, so the comparison also
  // relies on their member defaults being 0.0.
  EXPECT_EQ(seven, (RosterResultSummary{.version = 3,
                                        .status = RosterStatus::Optimal,
                                        .objective_value = 1.0,
                                        .best_objective_bound = 1.0,
                                        .elapsed_secs = 2.0,
                                        .solved_at = std::nullopt,
                                        .sessions_placed = 0,
                                        .sessions_total = 0}));
  // What was missing in the array is written out in full: a null instant and zero counts.
  EXPECT_EQ(RosterResultSummary::write_json(seven).value(),
            R"({"version":3,"status":"Optimal","objectiveValue":1.0,"bestObjectiveBound":1.0,)"
            R"("idealObjective":0.0,"worstObjective":0.0,"elapsedSecs":2.0,"solvedAt":null,)"
            R"("sessionsPlaced":0,"sessionsTotal":0})");
  // 12:30:30 at +02:00 is the same instant as 10:30:30Z, but the offset is part of the value. It
  // must survive as 7200 seconds and be written back as "+02:00" instead of being turned into UTC.
  const std::string with_offset =
      R"({"version":3,"status":"Optimal","objectiveValue":1.0,"bestObjectiveBound":1.0,)"
      R"("idealObjective":0.0,"worstObjective":0.0,"elapsedSecs":2.0,)"
      R"("solvedAt":"2025-03-04T12:30:30+02:00","sessionsPlaced":0,"sessionsTotal":0})";
  const auto offset = RosterResultSummary::read_json(with_offset).value();
  EXPECT_EQ(offset.solved_at->offset_seconds(), 7200);
  EXPECT_EQ(RosterResultSummary::write_json(offset).value(), with_offset);
}

TEST(RosterResultSummary, RefusesToWriteWhatHasNoJsonForm) {
  RosterResultSummary summary;
  // RFC 3339 offsets have only hours and minutes, so 30 seconds cannot be expressed and the writer
  // has to return an error.
  summary.solved_at = utc(kMarchFourth, 0, 30);  // an offset with seconds
  EXPECT_FALSE(RosterResultSummary::write_json(summary));
  // Clears the first obstacle, so the second refusal can come only from the NaN, for which JSON
  // has no number.
  summary.solved_at.reset();
  summary.objective_value = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(RosterResultSummary::write_json(summary));
}

// Checks that the placed and the total count use the same unit, one weekly session. An elective
// session counts once, however many subjects and class groups take part in it.
TEST(RosterResultSummary, CountsPlacedAndRequiredSessionsInOneUnit) {
  using Access = domain::SchoolTestAccess;
  domain::School school = edit_school();
  auto& requirements = Access::class_groups(school).at(class_group(1)).weekly_subject_requirements;
  // Mixes ordinary amounts with 0 and -3. The expected total of 43 is 4 + 36 from these lessons
  // plus 3 from the first elective block, so neither the zero nor the negative amount may change
  // it.
  for (const std::int32_t weekly_slots : {4, 0, -3, 36}) {
    // Numbering from the current size gives each added requirement a subject of its own.
    requirements.push_back(domain::WeeklySubjectRequirement{
        subject(static_cast<std::uint16_t>(requirements.size() + 1)), weekly_slots, {}, {}, {}});
  }
  Access::electives(school)[block(1)] =
      domain::ElectiveBlock{block(1), "Arts", {}, {class_group(1)}, 3, {}};
  // The second block asks for 0 weekly sessions and must add nothing to the total, although it
  // names a class group.
  Access::electives(school)[block(2)] =
      domain::ElectiveBlock{block(2), "Music", {}, {class_group(2)}, 0, {}};
  RosterSolution roster;
  // The metadata lists elapsed time before the ideal and worst objectives, unlike the summary. All
  // five numbers differ, so a mix-up while copying them would show in the comparison.
  roster.metadata = RosterSolutionMetadata{RosterStatus::Incomplete, 9.0, 7.0, 3.0, 1.0, 50.0};
  // Default records are enough, because only their number matters: 40 lessons and 3 elective
  // sessions make 43 placed.
  roster.assignments.resize(40);
  roster.elective_sessions.resize(3);
  const auto summary = RosterResultSummary::of_stored_result(roster, 12, school, utc(kMarchFourth));
  EXPECT_EQ(summary, (RosterResultSummary{.version = 12,
                                          .status = RosterStatus::Incomplete,
                                          .objective_value = 9.0,
                                          .best_objective_bound = 7.0,
                                          .ideal_objective = 1.0,
                                          .worst_objective = 50.0,
                                          .elapsed_secs = 3.0,
                                          .solved_at = utc(kMarchFourth),
                                          .sessions_placed = 43,
                                          .sessions_total = 43}));
}

// Fixes the id, instant and actor to the values in the golden head below, so the cases differ only
// in their event.
RosterEditEnvelope envelope(std::uint64_t seq, RosterEditEvent event) {
  return RosterEditEnvelope{.seq = seq,
                            .event_id = test_id(0x90, 1),
                            .at = utc(kMarchFourth),
                            .actor = "local",
                            .event = std::move(event)};
}

// Pins the compact text of all six event kinds and reads each line back to an equal envelope. Edit
// logs are replayed from such lines, so a changed key or key order is a change of the stored
// format.
TEST(RosterEditEnvelope, WritesTheGoldenEditLogLines) {
  // Ends where the event begins; the loop adds the event's text and the closing brace of the
  // envelope.
  const std::string head =
      R"({"seq":1,"eventId":"90000000-0000-0000-0000-000000000001","at":"2025-03-04T10:30:30Z",)"
      R"("actor":"local","event":)";
  RosteringSlot turn_slot = slot(DayOfWeek::Friday, 11, 2, turn(1));
  // Moves the start to half a second past eleven, which has to appear as "11:00:00.5", while whole
  // seconds elsewhere keep one digit, as in "11:50:00.0".
  turn_slot.start = at(11, 0, 0, 500'000'000);
  // The swap joins an elective key with an assignment key to cover both key forms, and the two
  // assigned slots show a turn id and, for a slot without one, an explicit null.
  const struct {
    RosterEditEvent event;
    std::string text;
  } cases[] = {
      {RoomChanged{AssignmentKey{class_group(1), subject(1), DayOfWeek::Monday, at(8, 30)},
                   room(2)},
       R"({"type":"roomChanged","session":{"kind":"assignment",)"
       R"("classGroupId":"30000000-0000-0000-0000-000000000001",)"
       R"("subjectId":"10000000-0000-0000-0000-000000000001","dayOfWeek":"Monday",)"
       R"("start":"08:30:00.0"},"roomId":"60000000-0000-0000-0000-000000000002"})"},
      {RoomsSwapped{ElectiveSubjectKey{block(1), subject(2), DayOfWeek::Tuesday, at(9)},
                    AssignmentKey{class_group(1), subject(1), DayOfWeek::Tuesday, at(9)}},
       R"({"type":"roomsSwapped","a":{"kind":"electiveSubject",)"
       R"("blockId":"50000000-0000-0000-0000-000000000001",)"
       R"("subjectId":"10000000-0000-0000-0000-000000000002","dayOfWeek":"Tuesday",)"
       R"("start":"09:00:00.0"},"b":{"kind":"assignment",)"
       R"("classGroupId":"30000000-0000-0000-0000-000000000001",)"
       R"("subjectId":"10000000-0000-0000-0000-000000000001","dayOfWeek":"Tuesday",)"
       R"("start":"09:00:00.0"}})"},
      {OnCallAssigned{turn_slot, teacher(1)},
       R"({"type":"onCallAssigned","slot":{"dayOfWeek":"Friday","start":"11:00:00.5",)"
       R"("end":"11:50:00.0","onCallTeachersRequired":2,"kind":"Class",)"
       R"("turnId":"80000000-0000-0000-0000-000000000001"},)"
       R"("teacherId":"20000000-0000-0000-0000-000000000001"})"},
      {OnCallUnassigned{DayOfWeek::Friday, at(11), teacher(1)},
       R"({"type":"onCallUnassigned","dayOfWeek":"Friday","start":"11:00:00.0",)"
       R"("teacherId":"20000000-0000-0000-0000-000000000001"})"},
      {ComplementaryAssigned{slot(DayOfWeek::Thursday, 12), teacher(2), activity(1)},
       R"({"type":"complementaryAssigned","slot":{"dayOfWeek":"Thursday","start":"12:00:00.0",)"
       R"("end":"12:50:00.0","onCallTeachersRequired":0,"kind":"Class","turnId":null},)"
       R"("teacherId":"20000000-0000-0000-0000-000000000002",)"
       R"("activityId":"70000000-0000-0000-0000-000000000001"})"},
      {ComplementaryUnassigned{DayOfWeek::Thursday, at(12), teacher(2), activity(1)},
       R"({"type":"complementaryUnassigned","dayOfWeek":"Thursday","start":"12:00:00.0",)"
       R"("teacherId":"20000000-0000-0000-0000-000000000002",)"
       R"("activityId":"70000000-0000-0000-0000-000000000001"})"},
  };
  for (const auto& c : cases) {
    const std::string line = head + c.text + "}";
    EXPECT_EQ(RosterEditEnvelope::write_json(envelope(1, c.event)).value(), line);
    auto read = RosterEditEnvelope::read_json(line);
    ASSERT_TRUE(read) << line << ": " << read.error().message;
    EXPECT_EQ(*read, envelope(1, c.event));
  }
}

TEST(RosterEditEnvelope, ReadsTheOtherFormsOfEnvelopesEventsAndKeys) {
  const std::string id = R"("20000000-0000-0000-0000-000000000001")";
  // Wraps the event text in an envelope that is itself unusual: an unknown "note" key, the keys
  // out of order, nine fraction digits and an offset. Each event below is thus read through that
  // envelope too, and only the event or the error is handed back.
  const auto event_of = [&](const std::string& event) {
    auto read = RosterEditEnvelope::read_json(
        R"({"note":{"x":[1]},"event":)" + event +
        R"(,"actor":"local","at":"2025-03-04T12:30:30.000001234+02:00","seq":10,"eventId":)" + id +
        "}");
    // Both branches name the result type in full, because the conditional operator needs a common
    // type and cannot find one between an event and std::unexpected.
    return read ? json::Result<RosterEditEvent>(read->event)
                : json::Result<RosterEditEvent>(std::unexpected(read.error()));
  };
  const RosterEditEvent unassigned = OnCallUnassigned{DayOfWeek::Monday, at(8), teacher(1)};
  // Three spellings of the same event: the type given last; an unused key, the day as a one-key
  // object and the start as an array of integers; and the whole event as an array led by its type.
  for (
      const std::string& event : {
          R"({"teacherId":)" + id +
              R"(,"start":"08:00:00.000","dayOfWeek":"Monday","type":"onCallUnassigned"})",
          R"({"type":"onCallUnassigned","slot":"ignored","dayOfWeek":{"Monday":{}},"start":[8,0,0,0],"teacherId":)" +
              id + "}",
          R"(["onCallUnassigned","Monday","08:00:00.0",)" + id + "]",
      }) {
    auto read = event_of(event);
    ASSERT_TRUE(read) << event << ": " << read.error().message;
    EXPECT_EQ(*read, unassigned) << event;
  }
  const std::string group = R"("30000000-0000-0000-0000-000000000001")";
  const std::string subj = R"("10000000-0000-0000-0000-000000000001")";
  // The room id is built with teacher(1) because the text in id is that same UUID; reading does
  // not look at which sort of entity an id belongs to.
  const RosterEditEvent changed =
      RoomChanged{AssignmentKey{class_group(1), subject(1), DayOfWeek::Monday, at(8)}, teacher(1)};
  // Three spellings of one assignment key. The first has the kind last and carries "roomId" and
  // "blockId" with values that are no ids, so keys an assignment does not use must be skipped
  // unread. The second gives the kind as the index 0, and the third is an array.
  for (
      const std::string& key : {
          R"({"classGroupId":)" + group + R"(,"subjectId":)" + subj +
              R"(,"dayOfWeek":"Monday","start":"08:00:00.0","roomId":"x","blockId":1,"kind":"assignment"})",
          R"({"kind":0,"classGroupId":)" + group + R"(,"subjectId":)" + subj +
              R"(,"dayOfWeek":"Monday","start":"08:00:00.0"})",
          R"(["assignment",)" + group + "," + subj + R"(,"Monday","08:00:00.0"])",
      }) {
    auto read = event_of(R"({"type":"roomChanged","session":)" + key + R"(,"roomId":)" + id + "}");
    ASSERT_TRUE(read) << key << ": " << read.error().message;
    EXPECT_EQ(*read, changed) << key;
  }
  // The array form of a whole envelope, and an "at" that keeps its offset.
  auto array = RosterEditEnvelope::read_json(
      R"([10,)" + id +
      R"(,"2025-03-04T12:30:30+02:00","local",["onCallUnassigned","Monday","08:00:00.0",)" + id +
      "]]");
  ASSERT_TRUE(array) << array.error().message;
  EXPECT_EQ(array->seq, 10u);
  EXPECT_EQ(array->at.offset_seconds(), 7200);
  // The envelope was read from an array but is written as an object, and its instant keeps the
  // +02:00 it came with.
  EXPECT_NE(
      RosterEditEnvelope::write_json(*array).value().find(R"("at":"2025-03-04T12:30:30+02:00")"),
      std::string::npos);
}

// A slot copied into an edit reads as the slot record does: {"Break":null} but not the event
// road's {"Break":{}}.
TEST(RosterEditEnvelope, TheSlotOfAnEditReadsByThePlainRecordRules) {
  const std::string id = R"("20000000-0000-0000-0000-000000000001")";
  // Builds an event whose slot varies only in its kind. The on-call count and the turn are left
  // out, so the slot also depends on its defaults for them.
  const auto assigned_with_kind = [&](std::string_view kind) {
    return RosterEditEvent::read_json(
        json::parse(R"({"type":"onCallAssigned","teacherId":)" + id +
                    R"(,"slot":{"dayOfWeek":"Monday","start":"08:00:00.0",)"
                    R"("end":"08:55:00.0","kind":)" +
                    std::string(kind) + "}}")
            .value());
  };
  // The kind as a one-key object with null is accepted and gives Break, the same as the plain name
  // would.
  const auto plain = assigned_with_kind(R"({"Break":null})");
  ASSERT_TRUE(plain) << plain.error().message;
  EXPECT_EQ(std::get<OnCallAssigned>(*plain).slot.kind, domain::SlotKind::Break);
  // An empty object in place of the null is refused inside the slot, though the previous test
  // accepts {"Monday":{}} for a day held directly by an event. Sharing one reader for both places
  // would break one of the two tests.
  const auto event_form = assigned_with_kind(R"({"Break":{}})");
  ASSERT_FALSE(event_form);
  EXPECT_EQ(event_form.error().message, "invalid type: map, expected unit");
}

TEST(RosterEditEnvelope, RefusesToWriteAnInstantWithoutRfc3339Text) {
  RosterEditEnvelope line = envelope(1, OnCallUnassigned{});
  // Year 0 begins at -62167219200, one second later. RFC 3339 writes years with four digits from
  // 0000 on, so this instant has no text.
  line.at = *Timestamp::from_unix(-62167219201, 0);  // the last second of year -1
  // The failure has to reach the caller as an error, since an edit log line with an empty instant
  // could not be read back.
  EXPECT_FALSE(RosterEditEnvelope::write_json(line));
}

}  // namespace
}  // namespace tessaryn::roster
