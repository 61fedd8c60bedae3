/*
 * Checks the reading of logs that hold one JSON record per line, using slot records as the lines.
 * Blank lines are skipped yet still counted in positions, a torn tail is left out, and the first
 * bad complete line fails the whole read. The helpers that count, list and measure lines are run
 * on the same logs, so they have to agree with the reader.
 */
#include "json/src/json_lines.hpp"

#include <gtest/gtest.h>

#include <string>

#include "json/tests/example_records.hpp"

namespace tessaryn::json {
namespace {

// A reference to the function, not to the table, so each use is written `slot()`.
const auto& slot = example::slot_table;

TEST(JsonLines, SkipsBlankLinesAndLeavesOutATornTail) {
  const std::string log =
      "{\"dayOfWeek\":\"Monday\",\"start\":\"08:00\"}\r\n"
      "\n"
      "  \t\xC2\xA0\r\n"
      "[\"Tuesday\",\"09:00\"]\n"
      "{\"dayOfWeek\":\"Wedn";
  auto read = read_json_lines(log, slot());
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[1].day, example::Day::Tuesday);
  EXPECT_EQ(count_nonblank_lines(log), 2u);
  EXPECT_EQ(nonblank_lines(log)[1].number, 4u);
  EXPECT_TRUE(read_json_lines("", slot()).value().empty());
}

TEST(JsonLines, ALastLineWithoutItsLineFeedIsReadLikeTheOthers) {
  const std::string log = "[\"Monday\",\"08:00\"]\n\n[\"Tuesday\",\"09:00\"]";
  auto read = read_json_lines(log, slot());
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[1].day, example::Day::Tuesday);
  EXPECT_EQ(nonblank_lines(log)[1].number, 3u);
  EXPECT_EQ(complete_lines_size(log), log.size());
  // A complete last line is read by the record's rules like any other.
  EXPECT_EQ(
      read_json_lines("[\"Monday\",\"08:00\"]\n{\"start\":\"08:00\"}", slot()).error().message,
      "missing field `dayOfWeek` at line 2 column 17");
  // The tails are a cut string, a value with a bracket too many, and bare white space. In each
  // case the complete part ends after the first line feed, at 19 bytes.
  for (const std::string torn : {"[\"Monday\",\"08:00\"]\n[\"Tues", "[\"Monday\",\"08:00\"]\n[1]]",
                                 "[\"Monday\",\"08:00\"]\n  "}) {
    EXPECT_EQ(complete_lines_size(torn), torn.find('\n') + 1) << torn;
  }
}

TEST(JsonLines, FailsOnTheFirstMalformedCompleteLine) {
  const std::string log =
      "[\"Monday\",\"08:00\"]\n"
      "\n"
      "[\"Monday\",\"08:00\"] x\n"
      "{\"start\":\"08:00\"}\n";
  EXPECT_EQ(read_json_lines(log, slot()).error().message,
            "trailing characters at line 3 column 20");
  EXPECT_EQ(read_json_lines("\n{\"start\":\"08:00\"}\n", slot()).error().message,
            "missing field `dayOfWeek` at line 2 column 17");
}

TEST(JsonLines, WritesOneLineFeedAfterTheRecord) {
  EXPECT_EQ(json_line(R"({"a":1})"), "{\"a\":1}\n");
}

}  // namespace
}  // namespace tessaryn::json
