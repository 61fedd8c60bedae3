/*
 * Exercises a log of JSON lines in a temporary folder: what reading accepts, what it refuses and
 * how the next append treats a damaged end. The tests write raw bytes or go through
 * append_json_line, then compare the parsed records, the file contents or the count of non-blank
 * lines. Reading and appending have to agree on the last line: without a line feed it is kept if
 * it is complete JSON and dropped if it is not. A line that has its line feed gets no such
 * leniency and fails the read. The last test checks the UTF-8 rule for whole text files.
 */
#include "persistence/src/files/log_file.hpp"

#include <gtest/gtest.h>

#include "json/src/value_readers.hpp"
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

// Reads {"v": n}.
json::Result<std::uint64_t> read_v(const json::Value& value) {
  // An absent key gives a null pointer, so a line such as {} ends in the missing-field error
  // instead of a record of 0.
  if (const json::Value* v = value.find("v")) return json::read_u64(*v);
  return std::unexpected(json::Error::missing_field("v", value));
}

class LogFileTest : public ::testing::Test {
 protected:
  std::expected<std::vector<std::uint64_t>, StoreError> read() {
    return read_json_lines(files_, log_, read_v);
  }

  // Must stay above log_, whose initialiser calls folder_.path(): members are initialised in
  // declaration order.
  testing::TemporaryFolder folder_;
  PosixFileSystem files_;
  std::filesystem::path log_ = folder_.path() / "events.jsonl";
};

TEST_F(LogFileTest, ReadsRecordsSkippingBlankLinesAndATornTail) {
  struct Case {
    std::string content;
    std::vector<std::uint64_t> records;
    std::uint64_t count;
  };
  // Without a final line feed, {"v":2} yields a record, while {"v": and {"v":2}} are dropped
  // without an error. The count leaves out the same tails, so it is 1 and not 2 for a good line
  // followed by {"v":2}}.
  const Case cases[] = {
      {"", {}, 0},
      {"\n \t\n", {}, 0},
      {"{\"v\":1}\n{\"v\":2}\n", {1, 2}, 2},
      {"{\"v\":1}\r\n{\"v\":2}\r\n", {1, 2}, 2},
      {"{\"v\":1}\n\n  \n\xC2\xA0\xE3\x80\x80\n {\"v\":2} \n", {1, 2}, 2},  // NBSP, U+3000
      {"{\"v\":1}\n{\"v\":", {1}, 1},                                       // a torn append
      {"{\"v\":1}\n{\"v\":2}", {1, 2}, 2},  // a last line without its line feed
      {"{\"v\":1}\n{\"v\":2}}", {1}, 1},
      {"{\"v\":1}\n{\"v\":1,\"n\":\"Llu\xC3", {1}, 1},  // torn inside a character
      {"{\"v\":", {}, 0},
  };
  for (const Case& c : cases) {
    put_file(log_, c.content);
    auto records = read();
    // The streamed error() is evaluated just when the assertion fails, so it is not called on a
    // result that holds records.
    ASSERT_TRUE(records.has_value()) << c.content << ": " << records.error().message();
    EXPECT_EQ(*records, c.records) << c.content;
    EXPECT_EQ(count_nonblank_lines(files_, log_).value(), c.count) << c.content;
  }
}

TEST_F(LogFileTest, AMissingLogIsEmpty) {
  EXPECT_TRUE(read().value().empty());
  EXPECT_EQ(count_nonblank_lines(files_, log_).value(), 0u);
}

TEST_F(LogFileTest, AMalformedLineFailsTheWholeRead) {
  struct Case {
    std::string content;
    std::string message;
    std::uint64_t count;  // counting does not parse
  };
  // Positions are counted from 1 within the whole file. In "not json" the n can only begin null,
  // so the error falls on the o at column 2. The last case has the same {"v":2}} that is dropped
  // as a tail in the test above; here its line feed makes it an error.
  const Case cases[] = {
      {"{\"v\":1}\nnot json\n{\"v\":3}\n", "json: expected ident at line 2 column 2", 3},
      {"{\"v\":1}\n{\"v\":\"2\"}\n",
       "json: invalid type: string \"2\", expected u64 at line 2 column 8", 2},
      {"{\"v\":1}\n{\"v\":2}}\n", "json: trailing characters at line 2 column 8", 2},
  };
  for (const Case& c : cases) {
    put_file(log_, c.content);
    auto records = read();
    ASSERT_FALSE(records.has_value()) << c.content;
    EXPECT_EQ(records.error().message(), c.message);
    EXPECT_EQ(count_nonblank_lines(files_, log_).value(), c.count);
  }
}

TEST_F(LogFileTest, TextThatIsNotUtf8IsIo) {
  // The bytes are one that UTF-8 does not use, an overlong form and a surrogate half. All three
  // lines end in a line feed, so they cannot pass as a torn tail, unlike the half character in the
  // first test.
  for (std::string bad : {"\xFF\n", "{\"v\":1}\n\xC0\xAF\n", "{\"v\":1}\n\"\xED\xA0\x80\"\n"}) {
    put_file(log_, bad);
    auto records = read();
    ASSERT_FALSE(records.has_value());
    EXPECT_EQ(records.error().message(),
              "io: " + log_.string() + ": stream did not contain valid UTF-8");
  }
}

TEST_F(LogFileTest, AppendsOneTerminatedPrivateLineEach) {
  ASSERT_TRUE(append_json_line(files_, log_, R"({"v":1})").has_value());
  ASSERT_TRUE(append_json_line(files_, log_, R"({"v":2})").has_value());
  EXPECT_EQ(contents_of(log_), "{\"v\":1}\n{\"v\":2}\n");
  EXPECT_EQ(mode_of(log_), 0600u);

  // A line feed inside the JSON would split one record over two lines, so the append fails and
  // leaves the file as it was.
  EXPECT_FALSE(append_json_line(files_, log_, "{\"v\":\n3}").has_value());
  EXPECT_EQ(contents_of(log_), "{\"v\":1}\n{\"v\":2}\n");
}

TEST_F(LogFileTest, ATornAppendIsIgnoredThenCutByTheNextAppend) {
  ASSERT_TRUE(append_json_line(files_, log_, R"({"v":1})").has_value());
  // The failing step is the append itself: of {"v":2222} it leaves the five bytes {"v": behind.
  testing::FaultInjectingFileSystem faulty(files_, {.fail_at_step = 1, .torn = true});
  ASSERT_FALSE(append_json_line(faulty, log_, R"({"v":2222})").has_value());
  EXPECT_EQ(contents_of(log_), "{\"v\":1}\n{\"v\":") << "half of the line";

  EXPECT_EQ(read().value(), std::vector<std::uint64_t>{1});
  // The text still holds the torn bytes; usable_size ends before them, and that is where the next
  // record has to go.
  const LogText torn = read_log(files_, log_).value();
  EXPECT_LT(torn.usable_size, torn.text.size());

  ASSERT_TRUE(append_json_line(files_, log_, R"({"v":3})").has_value());
  EXPECT_EQ(contents_of(log_), "{\"v\":1}\n{\"v\":3}\n");
}

TEST_F(LogFileTest, ALogWithoutAnyLineFeedIsCutWhole) {
  // There is no earlier line feed to cut back to, so the file shrinks to nothing and the new
  // record becomes its first line.
  put_file(log_, "{\"v\":1");
  ASSERT_TRUE(append_json_line(files_, log_, R"({"v":2})").has_value());
  EXPECT_EQ(contents_of(log_), "{\"v\":2}\n");
}

// An edit whose line lost only its line feed is kept: the next append writes the line feed
// first instead of cutting the edit off.
TEST_F(LogFileTest, ACompleteLastLineWithoutItsLineFeedGetsItBeforeTheNextAppend) {
  for (const std::string& before :
       {std::string("{\"v\":1}"), std::string("{\"v\":0}\n{\"v\":1}")}) {
    put_file(log_, before);
    const LogText whole = read_log(files_, log_).value();
    EXPECT_EQ(whole.usable_size, whole.text.size());
    ASSERT_TRUE(append_json_line(files_, log_, R"({"v":2})").has_value());
    EXPECT_EQ(contents_of(log_), before + "\n{\"v\":2}\n");
    EXPECT_EQ(read().value().back(), 2u);
  }
  // A last line longer than the first piece of the end that is read.
  std::string long_log;
  while (long_log.size() < 300'000) long_log += "{\"v\":7}\n";
  // This line has 200,016 bytes and follows 37,500 lines of 8 bytes, so its start lies far from
  // the end of the file.
  const std::string long_line = "{\"v\":8,\"pad\":\"" + std::string(200'000, 'x') + "\"}";
  put_file(log_, long_log + long_line);
  ASSERT_TRUE(append_json_line(files_, log_, R"({"v":9})").has_value());
  EXPECT_EQ(contents_of(log_), long_log + long_line + "\n{\"v\":9}\n");
  // Cut at 150,000 bytes the string is left open, so the line is not JSON. The append has to go
  // back over all of it to the last line feed of long_log.
  put_file(log_, long_log + long_line.substr(0, 150'000));
  ASSERT_TRUE(append_json_line(files_, log_, R"({"v":9})").has_value());
  EXPECT_EQ(contents_of(log_), long_log + "{\"v\":9}\n");
}

TEST_F(LogFileTest, TextFilesMustBeUtf8) {
  const auto record = folder_.path() / "school.json";
  // A missing file is a success without a value, which callers can tell from a file that could not
  // be read.
  EXPECT_EQ(read_text_file(files_, record).value(), std::nullopt);
  put_file(record, "{\"name\":\"Escola Llu\xC3\xADs\"}");
  EXPECT_EQ(read_text_file(files_, record).value(), "{\"name\":\"Escola Llu\xC3\xADs\"}");
  // The byte E9 opens a three-byte character, but a quote follows it, so the text is not valid
  // UTF-8.
  put_file(record, "{\"name\":\"\xE9\"}");
  auto refused = read_text_file(files_, record);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), StoreError::Kind::Io);
}

}  // namespace
}  // namespace tessaryn::persistence
