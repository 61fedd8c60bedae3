/*
 * Pins down the stored form of one change in the log. A fixed envelope is written to its compact
 * JSON line, and other spellings of that line are read and written again, which shows both what
 * the reader accepts and the one form the writer gives. Bad lines must fail with particular error
 * texts. The cases use short ids such as @5, which with_ids expands to full UUIDs before reading.
 * The last test covers the reader of unsigned 64-bit integers alone.
 */
#include "persistence/src/events/event_envelope.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/parser.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/tests/support/record_cases.hpp"
#include "persistence/tests/support/stored_event_readers.hpp"

namespace tessaryn::persistence {
namespace {

using domain::EntityId;
using testing::read_event_envelope;
using testing::with_ids;

// Gives the same UUID that the digit stands for after @ in the JSON texts, so that values built
// here compare equal to values read.
EntityId id(char digit) { return EntityId::parse(with_ids(std::string("@") + digit)).value(); }

EventEnvelope sample_envelope() {
  const auto date = domain::CivilDate::from_ymd(2025, 3, 4).value();
  // The nanoseconds 123456700 are written as .1234567, because trailing zeros of the fraction are
  // dropped.
  const auto time = domain::TimeOfDay::from_hms(10, 30, 30, 123'456'700).value();
  return EventEnvelope{.version = 12,
                       .event_id = id('5'),
                       .at = domain::Timestamp::from_local(date, time, 0).value(),
                       .actor = "local",
                       .event = {domain::TeacherRenamed{id('3'), "Ana"}}};
}

constexpr std::string_view kSampleLine =
    R"({"version":12,"eventId":"@5","at":"2025-03-04 10:30:30.1234567 +00:00:00",)"
    R"("actor":"local","event":{"type":"teacherRenamed","teacher_id":"@3","to":"Ana"}})";

// Expands the ids, reads the line and writes it again, so the result is either the writer's own
// form of the envelope or the reader's message after "error: ". Two spellings mean the same when
// their outcomes are equal.
std::string outcome(std::string_view line) {
  auto read = read_event_envelope(with_ids(line));
  if (!read) return "error: " + read.error().message;
  return write_event_envelope(*read).value();
}

TEST(EventEnvelope, WritesOneCompactLineAndReadsItBack) {
  const EventEnvelope envelope = sample_envelope();
  const std::string line = write_event_envelope(envelope).value();
  EXPECT_EQ(line, with_ids(kSampleLine));
  auto back = read_event_envelope(line);
  ASSERT_TRUE(back.has_value()) << back.error().message;
  EXPECT_EQ(*back, envelope);
  EXPECT_EQ(back->at.nanosecond(), 123'456'700u);

  EventEnvelope bad = envelope;
  // The byte 0xff cannot occur in UTF-8, so the writer has to return an error instead of a line.
  bad.actor = "\xff";
  EXPECT_FALSE(write_event_envelope(bad).has_value());
}

TEST(EventEnvelope, ReadsMembersInAnyOrderAndTheArrayForm) {
  const std::string line = with_ids(kSampleLine);
  // Ids may stand in braces, after urn:uuid: or without hyphens, and the unknown members Version
  // and note are skipped. A time given as an array holds year, day of the year, hour, minute,
  // second, nanosecond and the three parts of the offset: day 63 of 2025 is 31 + 28 + 4, so 4
  // March. Fraction digits after the ninth are dropped.
  const std::string cases[] = {
      R"({"event":{"to":"Ana","type":"teacherRenamed","teacher_id":"@3"},"actor":"local",)"
      R"("at":"2025-03-04 10:30:30.1234567 +00:00:00","eventId":"@5","version":12})",
      R"({"Version":1,"version":12,"eventId":"{00000000-0000-4000-8000-000000000005}",)"
      R"("at":"2025-03-04 10:30:30.1234567 +00","actor":"local","note":{"a":[1,2]},)"
      R"("event":["teacherRenamed","@3","Ana"]})",
      R"(  [12,"urn:uuid:00000000-0000-4000-8000-000000000005",)"
      R"("2025-03-04 10:30:30.123456700999 +00:00",)"
      R"("local",{"type":"teacherRenamed","teacher_id":"@3","to":"Ana"}] )"
      "\r\n",
      R"({"version":12,"eventId":"00000000000040008000000000000005",)"
      R"("at":[2025,63,10,30,30,123456700,0,0,0],"actor":"local",)"
      R"("event":{"type":"teacherRenamed","teacher_id":"@3","to":"Ana"}})",
  };
  for (const std::string& text : cases) EXPECT_EQ(outcome(text), line) << text;
  EXPECT_EQ(outcome(R"([0,"@5","2025-03-04 10:30:30.5 +00:00:00","",["classAssignmentsCleared"]])"),
            with_ids(R"({"version":0,"eventId":"@5","at":"2025-03-04 10:30:30.5 +00:00:00",)"
                     R"("actor":"","event":{"type":"classAssignmentsCleared"}})"));
}

std::string with_member(std::string_view key, std::string_view value) {
  std::string line = with_ids(kSampleLine);
  const std::string quoted_key = "\"" + std::string(key) + "\":";
  const std::size_t start = line.find(quoted_key) + quoted_key.size();
  // The key has to be in the sample line. A value ends before the next comma and quote, but the
  // event holds such a pair itself, so as the last member it ends before the closing brace
  // instead.
  const std::size_t end = key == "event" ? line.size() - 1 : line.find(",\"", start);
  return line.replace(start, end - start, value);
}

TEST(EventEnvelope, ReadsTheTimeOfTheChangeStrictly) {
  const std::pair<std::string_view, std::string_view> accepted[] = {
      {R"("2025-03-04 10:30:30.5 +01")", "2025-03-04 10:30:30.5 +01:00:00"},
      {R"("2025-03-04 10:30:30.5 -02:30")", "2025-03-04 10:30:30.5 -02:30:00"},
      {R"("2025-03-04 10:30:30.123456789123 +00:00:00")",
       "2025-03-04 10:30:30.123456789 +00:00:00"},
      {R"("2024-02-29 00:00:00.0 +23:59:59")", "2024-02-29 00:00:00.0 +23:59:59"},
      {"[2024,366,23,59,59,999999999,-1,-30,0]", "2024-12-31 23:59:59.999999999 -01:30:00"},
  };
  for (const auto& [at, written] : accepted) {
    const std::string read = outcome(with_member("at", at));
    EXPECT_NE(read.find("\"at\":\"" + std::string(written) + "\""), std::string::npos)
        << at << " gives " << read;
  }
  // A text needs the space between its parts, two-digit hours, a fraction and a signed offset
  // below 24 hours. An array needs exactly nine numbers, so eight and ten both fail, and day 366
  // fails because 2025 is not a leap year.
  for (std::string_view at : {
           R"("2025-03-04T10:30:30.5Z")",
           R"("2025-03-04T10:30:30.5+00:00")",
           R"("2025-03-04 10:30:30.5+00:00:00")",
           R"("2025-03-04 10:30:30 +00:00:00")",
           R"("2025-03-04 9:30:30.5 +00:00:00")",
           R"("2025-02-29 10:30:30.5 +00:00:00")",
           R"("2025-03-04 10:30:30.5 00:00:00")",
           R"("2025-03-04 10:30:30.5 +24:00:00")",
           R"("2025-03-04 10:30:30.5 +00:00:00 ")",
           "null",
           "1741084230",
           "[2025,63,10,30,30,0,0,0]",
           "[2025,63,10,30,30,0,0,0,0,0]",
           "[2025,366,10,30,30,0,0,0,0]",
           "[2025,63,24,0,0,0,0,0,0]",
       }) {
    EXPECT_TRUE(outcome(with_member("at", at)).starts_with("error: ")) << at;
  }
}

TEST(EventEnvelope, RefusesWithTheEnvelopeTexts) {
  const std::string line = with_ids(kSampleLine);
  // The expected texts are prefixes, since a message may go on after them. A repeated key is
  // reported before missing ones, and of several missing fields the first in the writer's order is
  // named: without eventId and actor it is eventId.
  const std::pair<std::string, std::string_view> cases[] = {
      {"", "error: EOF while parsing a value at line 1 column 0"},
      {R"("envelope")",
       R"(error: invalid type: string "envelope", expected struct EventEnvelope at line 1 column 10)"},
      {R"({"Version":12,"eventId":"@5","at":"2025-03-04 10:30:30.5 +00:00:00","actor":"a",)"
       R"("event":["classAssignmentsCleared"]})",
       "error: missing field `version`"},
      {R"({"version":1,"version":1})", "error: duplicate field `version`"},
      {R"({"version":1,"at":"2025-03-04 10:30:30.5 +00:00:00","event":["rosterPinsCleared"]})",
       "error: missing field `eventId`"},
      {R"([1,"@5","2025-03-04 10:30:30.5 +00:00:00","a"])",
       "error: invalid length 4, expected struct EventEnvelope with 5 elements"},
      {R"([1,"@5","2025-03-04 10:30:30.5 +00:00:00","a",["classAssignmentsCleared"],1])",
       "error: invalid length 6, expected 5 elements in sequence"},
      {with_member("eventId", "5"),
       "error: invalid type: integer `5`, expected a formatted UUID string"},
      {with_member("eventId", R"(" 00000000-0000-4000-8000-000000000005")"), "error: UUID"},
      {with_member("actor", "null"), "error: invalid type: null, expected a string"},
      {with_member("event", R"({"type":"teacherRenamed","teacher_id":"@3"})"),
       "error: missing field `to`"},
      {with_member("event", "null"),
       "error: invalid type: null, expected internally tagged enum SchoolEvent"},
      {with_member("eventId", R"("URN:UUID:00000000-0000-4000-8000-000000000005")"), "error: UUID"},
      {line + "x", "error: trailing characters"},
      {line + line, "error: trailing characters"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_TRUE(outcome(text).starts_with(expected)) << text << " gives " << outcome(text);
  }
  EXPECT_TRUE(outcome(line + " \t\r\n").starts_with("{"));
}

TEST(EventEnvelope, NestsAtMost127LevelsOnALine) {
  // The envelope and the event are the first two levels, so depth - 2 arrays reach the wanted
  // depth: 125 arrays give 127 levels. The unknown member note is skipped, yet its nesting counts.
  const auto nested = [](std::size_t depth) {
    return with_member("event", R"({"type":"schoolRenamed","to":"S","note":)" +
                                    std::string(depth - 2, '[') + std::string(depth - 2, ']') +
                                    "}");
  };
  EXPECT_TRUE(outcome(nested(127)).starts_with("{")) << outcome(nested(127));
  EXPECT_TRUE(outcome(nested(128)).starts_with("error: ")) << outcome(nested(128));
}

TEST(ReadJsonU64, TakesOnlyDigitsWithinTheRange) {
  // The largest value is 2^64 - 1; the next integer is taken as a floating point number, and so is
  // -0. The text 01 already fails in the parser, before read_u64 sees a value.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "invalid type: floating point"},
      {"-1", "invalid value: integer `-1`, expected u64"},
      {"-0", "invalid type: floating point"},
      {"1.0", "invalid type: floating point `1.0`, expected u64"},
      {"1e3", "invalid type: floating point `1000.0`, expected u64"},
      {"01", "malformed"},
      {R"("1")", R"(invalid type: string "1", expected u64)"},
      {"null", "invalid type: null, expected u64"},
  };
  for (const auto& [text, expected] : cases) {
    auto value = json::parse(text);
    std::string result;
    if (!value) {
      result = "malformed";
    } else if (auto read = json::read_u64(*value)) {
      result = std::to_string(*read);
    } else {
      result = read.error().message;
    }
    EXPECT_TRUE(result.starts_with(expected)) << text << " gives " << result;
  }
}

}  // namespace
}  // namespace tessaryn::persistence
