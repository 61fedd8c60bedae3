#include "persistence/src/files/log_file.hpp"

#include <gtest/gtest.h>

#include "persistence/src/files/text_file.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/tests/support/fault_injecting_file_system.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using testing::contents_of;
using testing::mode_of;
using testing::put_file;

std::vector<std::string> texts(const LogContents& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.lines) out.push_back(line.text);
  return out;
}

TEST(SplitLog, KeepsTerminatedNonBlankLines) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
    bool torn;
  };
  const Case cases[] = {
      {"", {}, false},
      {"\n\n", {}, false},
      {"a\nb\n", {"a", "b"}, false},
      {"a\r\nb\r\n", {"a", "b"}, false},
      {"a\r\r\n", {"a\r"}, false},  // only the carriage return before the feed goes
      {"a\n \t\n\n\xC2\xA0\xE3\x80\x80\nb\n", {"a", "b"}, false},  // blanks, NBSP, ideographic
      {"a\n {} \n", {"a", " {} "}, false},
      {"a\nb", {"a"}, true},  // a torn append
      {"{\"version\":1", {}, true},
      {"a\n\xE3\x80", {"a"}, true},  // a torn tail may end inside a character
  };
  for (const Case& c : cases) {
    auto log = split_log(c.content, "log");
    ASSERT_TRUE(log.has_value()) << c.content;
    EXPECT_EQ(texts(*log), c.lines) << c.content;
    EXPECT_EQ(log->torn_tail, c.torn) << c.content;
  }
}

TEST(SplitLog, GivesEachLineItsEndAndTheCompleteSize) {
  auto log = split_log("ab\n\ncd\r\nef", "log").value();
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].end_offset, 3u);
  EXPECT_EQ(log.lines[1].end_offset, 8u);
  EXPECT_EQ(log.complete_size, 8u);
}

TEST(SplitLog, RefusesInvalidUtf8InTerminatedLines) {
  for (std::string bad : {"\xFF\n", "a\n\xC0\xAF\n", "\xED\xA0\x80\n", "\xF4\x90\x80\x80\n"}) {
    auto log = split_log(bad, "/d/events.jsonl");
    ASSERT_FALSE(log.has_value());
    EXPECT_EQ(log.error().message(), "io: /d/events.jsonl: stream did not contain valid UTF-8");
  }
}

class LogFileTest : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder_;
  PosixFileSystem files_;
  std::filesystem::path log_ = folder_.path() / "events.jsonl";
};

TEST_F(LogFileTest, MissingLogIsEmpty) {
  EXPECT_TRUE(read_log(files_, log_).value().lines.empty());
  EXPECT_EQ(count_nonblank_lines(files_, log_).value(), 0u);
}

TEST_F(LogFileTest, AppendsOneTerminatedLineEach) {
  ASSERT_TRUE(append_line(files_, log_, R"({"version":1})").has_value());
  ASSERT_TRUE(append_line(files_, log_, R"({"version":2})").has_value());
  EXPECT_EQ(contents_of(log_), "{\"version\":1}\n{\"version\":2}\n");
  EXPECT_EQ(mode_of(log_), 0600u);
  EXPECT_EQ(count_nonblank_lines(files_, log_).value(), 2u);

  EXPECT_FALSE(append_line(files_, log_, "two\nlines").has_value());
  EXPECT_EQ(count_nonblank_lines(files_, log_).value(), 2u);
}

TEST_F(LogFileTest, ATornAppendIsIgnoredAndCutBeforeTheNextAppend) {
  ASSERT_TRUE(append_line(files_, log_, "one").has_value());
  testing::FaultInjectingFileSystem faulty(files_, {.fail_at_step = 1, .torn = true});
  ASSERT_FALSE(append_line(faulty, log_, "two-two").has_value());
  EXPECT_EQ(contents_of(log_), "one\ntwo-") << "half of \"two-two\\n\"";

  auto log = read_log(files_, log_).value();
  EXPECT_EQ(texts(log), std::vector<std::string>{"one"});
  EXPECT_TRUE(log.torn_tail);
  EXPECT_EQ(count_nonblank_lines(files_, log_).value(), 1u);

  ASSERT_TRUE(append_line(files_, log_, "three").has_value());
  EXPECT_EQ(contents_of(log_), "one\nthree\n");
}

TEST_F(LogFileTest, ALogWithoutAnyFeedIsCutWhole) {
  put_file(log_, "torn");
  ASSERT_TRUE(append_line(files_, log_, "first").has_value());
  EXPECT_EQ(contents_of(log_), "first\n");
}

TEST_F(LogFileTest, TextFilesMustBeUtf8) {
  const auto record = folder_.path() / "school.json";
  EXPECT_EQ(read_text_file(files_, record).value(), std::nullopt);
  put_file(record, "{\"name\":\"Escola Llu\xC3\xADs\"}");
  EXPECT_EQ(read_text_file(files_, record).value(), "{\"name\":\"Escola Llu\xC3\xADs\"}");
  put_file(record, "{\"name\":\"\xE9\"}");
  auto refused = read_text_file(files_, record);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), StoreError::Kind::Io);
}

}  // namespace
}  // namespace tessaryn::persistence
