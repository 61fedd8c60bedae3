/*
 * Pins down what the basic readers accept and the exact words they refuse with. Each test parses a
 * short text and hands the value to a reader, either through outcome, which keeps only "ok" or the
 * message, or directly where the value itself is compared. The last test builds list and optional
 * readers out of the simple ones.
 */
#include "json/src/value_readers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "json/src/parser.hpp"

namespace tessaryn::json {
namespace {

// Drops the value on success, so tests that care about it call the reader themselves. The reader
// is called without a context and must have a default for it.
template <class R>
std::string outcome(const R& reader, std::string_view text) {
  auto read = reader(parse(text).value());
  return read ? "ok" : read.error().message;
}

TEST(ValueReaders, ReadIntegersStrictlyWithinTheirWidth) {
  struct Case {
    // Type-erased so that lambdas around four different readers fit in one table.
    std::function<std::string(std::string_view)> read;
    std::string text;
    std::string outcome;
  };
  const auto i32 = [](std::string_view t) { return outcome(read_i32, t); };
  const auto u8 = [](std::string_view t) { return outcome(read_u8, t); };
  const auto u32 = [](std::string_view t) { return outcome(read_u32, t); };
  const auto u64 = [](std::string_view t) { return outcome(read_u64, t); };
  // The limits come in pairs: 2147483647 fits an i32 and 2147483648 is an invalid value. A number
  // with a point or an exponent is floating point even when whole, so `3.0` and `2e0` are type
  // errors. So is 18446744073709551616, which is one more than 64 unsigned bits hold and is parsed
  // as a double, and `-0`, which is parsed as the floating point -0.0.
  const Case cases[] = {
      {i32, "-2147483648", "ok"},
      {i32, "2147483647", "ok"},
      {i32, "2147483648", "invalid value: integer `2147483648`, expected i32"},
      {i32, "-2147483649", "invalid value: integer `-2147483649`, expected i32"},
      {i32, "3.0", "invalid type: floating point `3.0`, expected i32"},
      {i32, "\"3\"", "invalid type: string \"3\", expected i32"},
      {u8, "255", "ok"},
      {u8, "256", "invalid value: integer `256`, expected u8"},
      {u8, "-1", "invalid value: integer `-1`, expected u8"},
      {u8, "2e0", "invalid type: floating point `2.0`, expected u8"},
      {u32, "4294967295", "ok"},
      {u32, "4294967296", "invalid value: integer `4294967296`, expected u32"},
      {u32, "2.5", "invalid type: floating point `2.5`, expected u32"},
      {u64, "18446744073709551615", "ok"},
      {u64, "18446744073709551616",
       "invalid type: floating point `18446744073709552000.0`, expected u64"},
      {u64, "-0", "invalid type: floating point `-0.0`, expected u64"},
      {u64, "1e3", "invalid type: floating point `1000.0`, expected u64"},
      {u64, "null", "invalid type: null, expected u64"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.outcome) << c.text;
}

TEST(ValueReaders, ReadTextsBooleansAndFloatsByKind) {
  EXPECT_EQ(outcome(read_string, R"("")"), "ok");
  EXPECT_EQ(outcome(read_string, "null"), "invalid type: null, expected a string");
  EXPECT_EQ(outcome(read_bool, "1"), "invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(outcome(read_bool, R"("true")"), "invalid type: string \"true\", expected a boolean");
  // Integers of either sign widen to f64; the integer readers above make no such conversion from
  // floating point.
  EXPECT_EQ(read_f64(parse("12").value()).value(), 12.0);
  EXPECT_EQ(read_f64(parse("-3").value()).value(), -3.0);
  EXPECT_EQ(outcome(read_f64, "[]"), "invalid type: sequence, expected f64");
}

TEST(ValueReaders, DescribeStringsEscapedAndCut) {
  EXPECT_EQ(outcome(read_bool, R"("a\"b\\c\nd\te\u0001")"),
            R"(invalid type: string "a\"b\\c\nd\te\u{1}", expected a boolean)");
  const std::string long_text = "\"" + std::string(300, 'y') + "\"";
  const std::string message = outcome(read_bool, long_text);
  EXPECT_LT(message.size(), 200u);
  // In a cut string the closing quote comes before the dots, which marks them as not part of the
  // text.
  EXPECT_NE(message.find("y\"..., expected a boolean"), std::string::npos);
}

TEST(ValueReaders, ListsAndOptionalsCompose) {
  // The result is itself a reader. Repeated elements are kept, null is not taken for an empty
  // list, and a bad element's message comes through unchanged, without its position.
  const auto ids = list_of(read_string);
  const Context context;
  EXPECT_EQ(ids(parse(R"(["a","a"])").value(), context).value(),
            (std::vector<std::string>{"a", "a"}));
  EXPECT_TRUE(ids(parse("[]").value(), context).value().empty());
  EXPECT_EQ(ids(parse("null").value(), context).error().message,
            "invalid type: null, expected a sequence");
  EXPECT_EQ(ids(parse(R"(["a",null])").value(), context).error().message,
            "invalid type: null, expected a string");
  // Only null becomes nullopt; other values go to the inner reader.
  const auto maybe = optional_of(read_u8);
  EXPECT_EQ(maybe(parse("null").value(), context).value(), std::nullopt);
  EXPECT_EQ(maybe(parse("7").value(), context).value(), 7);
  EXPECT_EQ(read_members(parse("[]").value(), context).error().message,
            "invalid type: sequence, expected a map");
}

}  // namespace
}  // namespace tessaryn::json
