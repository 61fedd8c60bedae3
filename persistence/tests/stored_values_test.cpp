/*
 * Checks the readers and writers for single stored values, then a small sample record built from
 * them. Values are parsed from JSON text, passed to a reader and often written back, which shows
 * that several accepted spellings end in one canonical form. The record tests add what a table
 * contributes: member order, defaults, the array form, and errors with a position. Null is refused
 * by the plain readers and becomes an empty value when a reader is wrapped in optional_of.
 */
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"

#include <gtest/gtest.h>

#include "json/src/parser.hpp"
#include "json/src/record_table.hpp"
#include "persistence/src/records/stored_json.hpp"
#include "persistence/tests/support/sample_record.hpp"

namespace tessaryn::persistence {
namespace {

using domain::EntityId;

// The text must be valid JSON, since value() is called without a check. The refusals tested below
// therefore come from the value readers and not from the parser.
json::Value parsed(std::string_view text) { return json::parse(text).value(); }

// Takes any write function that accepts a writer and a value. The writer is moved because finish()
// ends its use and hands over the text.
std::string written(auto write, const auto& value) {
  json::Writer writer = json::Writer::compact();
  write(writer, value);
  return std::move(writer).finish().value();
}

json::Result<std::optional<EntityId>> read_optional_id(const json::Value& value) {
  return json::optional_of(domain::read_entity_id)(value, json::Context::stored());
}

json::Result<std::optional<std::uint64_t>> read_optional_u64(const json::Value& value) {
  return json::optional_of(json::read_u64)(value, json::Context::stored());
}

const EntityId kId = EntityId::parse("67e55044-10b1-426f-9247-bb680e5fe0c8").value();
// Sorts before kId, as its first digit is 0 against 6. The map test relies on this to see entries
// change places.
const EntityId kLow = EntityId::parse("00000000-0000-4000-8000-000000000001").value();

// Upper case, missing hyphens, braces and the urn prefix are all accepted on reading, and each is
// written back in lower case with hyphens.
TEST(StoredValues, IdsInEveryFormAreWrittenBackCanonical) {
  for (const char* text : {
           R"("67e55044-10b1-426f-9247-bb680e5fe0c8")",
           R"("67E55044-10B1-426F-9247-BB680E5FE0C8")",
           R"("67e5504410b1426f9247bb680e5fe0c8")",
           R"("{67e55044-10b1-426f-9247-bb680e5fe0c8}")",
           R"("urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8")",
       }) {
    auto id = domain::read_entity_id(parsed(text));
    ASSERT_TRUE(id.has_value()) << text << ": " << id.error().message;
    EXPECT_EQ(written(domain::write_entity_id, *id), R"("67e55044-10b1-426f-9247-bb680e5fe0c8")");
  }
}

TEST(StoredValues, RejectsWhatIsNoId) {
  // The first text is one digit short and the second one digit too long. Strings get the UUID
  // parser's message, while a number or null below is refused earlier, by type.
  for (const char* text : {R"("67e55044-10b1-426f-9247-bb680e5fe0c")",
                           R"("67e55044-10b1-426f-9247-bb680e5fe0c8a")", R"("")"}) {
    auto id = domain::read_entity_id(parsed(text));
    ASSERT_FALSE(id.has_value()) << text;
    EXPECT_TRUE(id.error().message.starts_with("UUID parsing failed: ")) << id.error().message;
  }
  EXPECT_EQ(domain::read_entity_id(parsed("5")).error().message,
            "invalid type: integer `5`, expected a formatted UUID string");
  EXPECT_EQ(domain::read_entity_id(parsed("null")).error().message,
            "invalid type: null, expected a formatted UUID string");
  EXPECT_EQ(read_optional_id(parsed("null")).value(), std::nullopt);
  EXPECT_EQ(read_optional_id(parsed(R"("67e5504410b1426f9247bb680e5fe0c8")")).value(), kId);
}

// Each accepted integer is a limit of its type, and 2147483648 is the first value beyond i32.
// Whole numbers written as 3.0 or 1e3 are refused too, because the notation decides and not the
// value. The floating point reader does accept a plain 3.
TEST(StoredValues, IntegersAreExactJsonIntegersInRange) {
  EXPECT_EQ(json::read_i32(parsed("2147483647")).value(), 2147483647);
  EXPECT_EQ(json::read_i32(parsed("-2147483648")).value(), -2147483648);
  EXPECT_EQ(json::read_u32(parsed("4294967295")).value(), 4294967295u);
  EXPECT_EQ(read_optional_u64(parsed("18446744073709551615")).value(), 18446744073709551615u);
  EXPECT_EQ(read_optional_u64(parsed("null")).value(), std::nullopt);
  EXPECT_EQ(json::read_f64(parsed("3")).value(), 3.0);
  for (const char* text : {"2147483648", "3.0", "1e3", "\"3\"", "true", "null"}) {
    EXPECT_FALSE(json::read_i32(parsed(text)).has_value()) << text;
  }
  EXPECT_FALSE(json::read_u32(parsed("-1")).has_value());
  EXPECT_FALSE(read_optional_u64(parsed("-1")).has_value());
}

// Exactly two digits, a colon and two digits: 23:59 is the latest time, and 8:05, added seconds or
// a space at either end are refused. The leading zero of 08:05 must also come back on writing.
TEST(StoredValues, TimesOfDayAreExactlyHourColonMinute) {
  const auto time = domain::read_hh_mm_time(parsed(R"("23:59")"));
  ASSERT_TRUE(time.has_value());
  EXPECT_EQ(written(domain::write_hh_mm_time, *time), R"("23:59")");
  EXPECT_EQ(
      written(domain::write_hh_mm_time, domain::read_hh_mm_time(parsed(R"("08:05")")).value()),
      R"("08:05")");
  for (const char* text : {R"("24:00")", R"("8:05")", R"("08:05:00")", R"("08:05 ")", R"("08:60")",
                           R"(" 08:05")", "805", "null"}) {
    EXPECT_FALSE(domain::read_hh_mm_time(parsed(text)).has_value()) << text;
  }
}

TEST(StoredValues, IdCountMapsKeepTheLaterCountAndWriteInIdOrder) {
  // The first and third keys are the same id in two spellings, so the count 1 is replaced by -2
  // and two entries remain.
  const std::string text = R"({"67E55044-10B1-426F-9247-BB680E5FE0C8": 1,
                                "00000000-0000-4000-8000-000000000001": 4,
                                "67e5504410b1426f9247bb680e5fe0c8": -2})";
  auto counts = domain::read_id_count_map(parsed(text), json::Context::stored());
  ASSERT_TRUE(counts.has_value()) << counts.error().message;
  EXPECT_EQ(*counts, (domain::IdCountMap{{kId, -2}, {kLow, 4}}));
  // The low id came second in the input and is written first.
  EXPECT_EQ(
      written(domain::write_id_count_map, *counts),
      R"({"00000000-0000-4000-8000-000000000001":4,"67e55044-10b1-426f-9247-bb680e5fe0c8":-2})");
  EXPECT_EQ(written(domain::write_id_count_map, domain::IdCountMap{}), "{}");

  // A key that is no id, a fraction, a count one beyond i32, and values that are no map each make
  // the whole read fail.
  for (const char* bad : {R"({"teacher": 1})", R"({"67e5504410b1426f9247bb680e5fe0c8": 1.5})",
                          R"({"67e5504410b1426f9247bb680e5fe0c8": 2147483648})", "[]", "null"}) {
    EXPECT_FALSE(domain::read_id_count_map(parsed(bad), json::Context::stored()).has_value())
        << bad;
  }
}

TEST(StoredValues, UnitContentMustBeNull) {
  EXPECT_TRUE(json::read_null(parsed("null")).has_value());
  EXPECT_EQ(json::read_null(parsed("1")).error().message,
            "invalid type: integer `1`, expected unit");
}

TEST(StoredRecord, WritesEveryMemberPrettyAndCompact) {
  // Both optional members are left empty to show that they are written as null and not skipped.
  // The quotes in the name must be escaped in both layouts.
  const testing::Sample sample{.id = kId,
                               .room = std::nullopt,
                               .name = "Aula \"1\"",
                               .note = std::nullopt,
                               .start = domain::TimeOfDay::from_hms(8, 5).value(),
                               .members = {kLow},
                               .counts = {{kLow, 2}}};
  const std::string pretty =
      render_record(testing::sample_table(), sample, json::Writer::pretty()).value();
  EXPECT_EQ(pretty,
            "{\n"
            "  \"id\": \"67e55044-10b1-426f-9247-bb680e5fe0c8\",\n"
            "  \"room\": null,\n"
            "  \"name\": \"Aula \\\"1\\\"\",\n"
            "  \"note\": null,\n"
            "  \"start\": \"08:05\",\n"
            "  \"members\": [\n"
            "    \"00000000-0000-4000-8000-000000000001\"\n"
            "  ],\n"
            "  \"counts\": {\n"
            "    \"00000000-0000-4000-8000-000000000001\": 2\n"
            "  }\n"
            "}");
  const std::string compact =
      render_record(testing::sample_table(), sample, json::Writer::compact()).value();
  EXPECT_EQ(compact,
            R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","room":null,"name":"Aula \"1\"",)"
            R"("note":null,"start":"08:05","members":["00000000-0000-4000-8000-000000000001"],)"
            R"("counts":{"00000000-0000-4000-8000-000000000001":2}})");

  // Both layouts, and the pretty one with whitespace around it, must read back to the same values.
  for (const std::string& text : {pretty, compact, " \n" + pretty + "\n\t "}) {
    auto back = read_record_text(text, testing::sample_table());
    ASSERT_TRUE(back.has_value()) << back.error().message();
    EXPECT_EQ(back->id, kId);
    EXPECT_EQ(back->name, sample.name);
    EXPECT_EQ(back->start, sample.start);
    EXPECT_EQ(back->counts, sample.counts);
  }
}

TEST(StoredRecord, ReadsTheArrayFormWithDefaultsAndRefusesTrailingText) {
  // Five of the seven elements are given. The two left out are the last ones, and both read as
  // empty.
  auto shortest =
      read_record_text(R"(["67e55044-10b1-426f-9247-bb680e5fe0c8", null, "A", null, "07:30"])",
                       testing::sample_table());
  ASSERT_TRUE(shortest.has_value()) << shortest.error().message();
  EXPECT_TRUE(shortest->members.empty());
  EXPECT_TRUE(shortest->counts.empty());

  // The list is found too short at its closing bracket: one opening bracket, 38 characters of
  // quoted id, a comma, a space and null take 45 columns, so the bracket is at 46.
  EXPECT_EQ(
      read_record_text(R"(["67e55044-10b1-426f-9247-bb680e5fe0c8", null])", testing::sample_table())
          .error()
          .message(),
      "json: invalid length 2, expected struct Sample with 7 elements at line 1 column 46");
  // The object itself is complete, as the members it leaves out have defaults or may be empty. The
  // comma after it is the single reason for the refusal.
  auto trailing = read_record_text(
      R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","name":"A","start":"07:30"},)",
      testing::sample_table());
  ASSERT_FALSE(trailing.has_value());
  EXPECT_EQ(trailing.error().kind(), StoreError::Kind::Json);
  EXPECT_TRUE(trailing.error().message().starts_with("json: trailing characters at line 1"));
}

}  // namespace
}  // namespace tessaryn::persistence
