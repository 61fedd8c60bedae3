/*
 * Checks the text a Writer produces in its pretty, compact and IPC modes. One sample document,
 * built by write_sample, is written in two layouts and compared with a golden file or a literal;
 * other tests cover zeros, escapes, values without a JSON form, and parsed values written back.
 * Calls are chained on the writer, and the text or the first sign of failure comes out only when
 * finish consumes it.
 */
#include "json/src/writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "json/src/parser.hpp"

namespace tessaryn::json {
namespace {

// Binary mode keeps line endings as stored, since the comparison is byte for byte. A file that
// cannot be opened gives an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Covers both empty containers, nesting in objects and arrays, and the largest unsigned 64-bit
// integer. Changing it means changing the golden file and the compact literal too.
void write_sample(Writer& w) {
  w.begin_object();
  w.key("metadata").begin_object();
  w.key("status").string("Optimal");
  w.key("objectiveValue").number(12.0);
  w.key("elapsedSecs").number(0.25);
  w.end_object();
  w.key("version").null();
  w.key("assignments").begin_array();
  w.begin_object().key("roomId").string("r1").key("onCall").integer(-1).end_object();
  w.begin_array().unsigned_integer(18446744073709551615ull).boolean(true).end_array();
  w.end_array();
  w.key("repairs").begin_array().end_array();
  w.key("details").begin_object().end_object();
  w.end_object();
}

TEST(Writer, WritesTheGoldenPrettyDocument) {
  Writer w = Writer::pretty();
  write_sample(w);
  auto text = std::move(w).finish();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, read_file(TESSARYN_TEST_DATA_DIR "/golden_pretty.json"));
  EXPECT_NE(text->back(), '\n');
}

TEST(Writer, WritesCompactWithoutWhiteSpace) {
  Writer w = Writer::compact();
  write_sample(w);
  EXPECT_EQ(std::move(w).finish().value(),
            R"({"metadata":{"status":"Optimal","objectiveValue":12.0,"elapsedSecs":0.25},)"
            R"("version":null,"assignments":[{"roomId":"r1","onCall":-1},)"
            R"([18446744073709551615,true]],"repairs":[],"details":{}})");
}

TEST(Writer, WritesZeroOfEitherSignAsZero) {
  for (const bool pretty : {false, true}) {
    Writer w = pretty ? Writer::pretty() : Writer::compact();
    // The product underflows to -0.0, so a computed negative zero is covered as well as a literal
    // one. Nothing else here has a minus sign, so searching for '-' is enough.
    w.begin_array().number(-0.0).number(0.0).number(-1e-300 * 1e-300).end_array();
    EXPECT_EQ(std::move(w).finish().value().find('-'), std::string::npos);
  }
  Writer buffered = Writer::compact();
  // A parsed -0.0 reaches the output through value() rather than number(), and must lose its sign
  // there too.
  buffered.value(parse("[-0.0]").value());
  EXPECT_EQ(std::move(buffered).finish().value(), "[0.0]");
}

TEST(Writer, EscapesStringsExactly) {
  Writer w;
  using namespace std::string_literals;
  // The `s` suffix keeps the full length; as a plain C string the text would end at the embedded
  // `\0`. The slash, 0x7f and the UTF-8 sequences must pass through unescaped.
  w.string("q\" b\\ \b\t\n\f\r \x01\x1f\0 / \x7f \xC3\xA9 \xF0\x9F\x98\x80"s);
  EXPECT_EQ(
      std::move(w).finish().value(),
      "\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f\\u0000 / \x7f \xC3\xA9 \xF0\x9F\x98\x80\"");
}

TEST(Writer, RefusesWhatStoredFilesCouldNotReadBack) {
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    Writer w = Writer::pretty();
    // The bad number does not interrupt the chain; the failure is held until finish.
    w.begin_array().number(1.0).number(bad).end_array();
    auto text = std::move(w).finish();
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().message.find("has no JSON form"), std::string::npos);
  }
  Writer w = Writer::compact();
  w.string("\xFF");
  EXPECT_FALSE(std::move(w).finish());
}

// The inputs that make the other modes fail are replaced here: NaN and infinity by null, and the
// invalid byte 0xFF by U+FFFD, which is EF BF BD in UTF-8.
TEST(Writer, IpcPayloadsWriteNonFiniteAsNull) {
  Writer w = Writer::ipc();
  w.begin_array()
      .number(std::numeric_limits<double>::quiet_NaN())
      .number(-std::numeric_limits<double>::infinity())
      .number(2.5e-7)
      .string("a\xFF")
      .end_array();
  EXPECT_EQ(std::move(w).finish().value(), "[null,null,2.5e-7,\"a\xEF\xBF\xBD\"]");
}

TEST(Writer, WritesBufferedValuesInEitherKeyOrder) {
  const Value value = parse(R"({"b":1,"a":{"z":null,"y":[]},"B":2,"b":3})").value();
  Writer as_given;
  as_given.value(value);
  EXPECT_EQ(std::move(as_given).finish().value(), R"({"b":1,"a":{"z":null,"y":[]},"B":2,"b":3})");
  Writer sorted;
  // Sorting goes by byte value, so "B" precedes "a", and it reaches nested objects. It also merges
  // repeated keys, keeping the last: `b` is 3, while the given order writes both.
  sorted.value(value, KeyOrder::ascending);
  EXPECT_EQ(std::move(sorted).finish().value(), R"({"B":2,"a":{"y":[],"z":null},"b":3})");
}

// Holds only if parsing preserves member order and the difference between 12 and 12.0.
TEST(Writer, ParsedTextWritesBackUnchanged) {
  const std::string golden = read_file(TESSARYN_TEST_DATA_DIR "/golden_pretty.json");
  Writer w = Writer::pretty();
  w.value(parse(golden).value());
  EXPECT_EQ(std::move(w).finish().value(), golden);
}

}  // namespace
}  // namespace tessaryn::json
