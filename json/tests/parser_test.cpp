/*
 * Pins what parse() accepts, which kind it gives each number, and the exact message and position
 * of each fault. Most tests run a table of texts through one loop and print the text of a failing
 * case. The later tests cover the limits on nesting and on the number of values, then the member
 * order and byte offsets that readers rely on for their own messages.
 */
#include "json/src/parser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tessaryn::json {
namespace {

// Returns \"accepted\" on success, so a text that should have failed shows up as a plain mismatch.
// The error is located in the same text that was parsed, since line and column are worked out from
// it.
std::string error_of(std::string_view text) {
  auto value = parse(text);
  if (value) return "accepted";
  return value.error().located_in(text).message;
}

TEST(Parser, ClassifiesNumbersExactly) {
  struct Case {
    std::string text;
    Kind kind;
  };
  // Integers keep an exact kind up to 2^64-1 and down to -2^63; one step further on either side
  // becomes floating. A fraction or an exponent makes a number floating even when it is whole, and
  // so does -0, whose sign an integer could not hold.
  const Case cases[] = {
      {"0", Kind::unsigned_integer},
      {"18446744073709551615", Kind::unsigned_integer},
      {"18446744073709551616", Kind::floating},
      {"-1", Kind::signed_integer},
      {"-9223372036854775808", Kind::signed_integer},
      {"-9223372036854775809", Kind::floating},
      {"-0", Kind::floating},
      {"1.0", Kind::floating},
      {"1e0", Kind::floating},
      {"1E+2", Kind::floating},
      {"2.5e-7", Kind::floating},
  };
  for (const Case& c : cases) {
    auto value = parse(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(value->kind(), c.kind) << c.text;
  }
  // The kind alone would not show lost digits or a lost sign, so the edge values are compared too.
  // 1e-400 underflows to zero and is accepted, unlike 1e400, which is out of range.
  EXPECT_EQ(parse("18446744073709551615")->as_unsigned(), 18446744073709551615ull);
  EXPECT_EQ(parse("-9223372036854775808")->as_signed(), INT64_MIN);
  EXPECT_TRUE(std::signbit(parse("-0")->as_floating()));
  EXPECT_EQ(parse("1e-400")->as_floating(), 0.0);
  EXPECT_EQ(parse("0.1")->as_floating(), 0.1);
  EXPECT_EQ(parse("123456789012345678901234567890")->as_floating(), 1.2345678901234568e29);
}

TEST(Parser, RejectsWithExactMessages) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Columns count bytes from 1 and point at the byte that was refused, or at the last byte read
  // when the text ends early, hence column 0 for empty text. In `01` the zero already completes
  // the integer part, so the fault is the digit in column 2. Form feed and no-break space are not
  // JSON white space. The no-break space case is split into two literals to keep the 1 apart from
  // the hex escape before it.
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"01", "invalid number at line 1 column 2"},
      {"-01", "invalid number at line 1 column 3"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.e3", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"+1", "expected value at line 1 column 1"},
      {".5", "expected value at line 1 column 1"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1e400", "number out of range at line 1 column 6"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trUe", "expected ident at line 1 column 3"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"NaN", "expected value at line 1 column 1"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"\"a\"\n\"b\"", "trailing characters at line 2 column 1"},
      {"\f1", "expected value at line 1 column 1"},
      {"\xC2\xA0"
       "1",
       "expected value at line 1 column 1"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"{\n  \"a\": trux\n}", "expected ident at line 2 column 11"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
}

TEST(Parser, ResolvesStringEscapes) {
  struct Case {
    std::string text;
    std::string value;
  };
  // Raw literals let the backslashes reach the parser. The pair d83d de00 combines to U+1F600,
  // four bytes in UTF-8. The NUL case needs a counted string, because a plain literal would end at
  // the NUL and compare as empty. The last case shows that unescaped UTF-8 and 0x7F pass through
  // unchanged.
  const Case cases[] = {
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\u0000")", std::string(1, '\0')},
      {"\"\xC3\xA9\xF0\x9F\x98\x80\x7F\"", "\xC3\xA9\xF0\x9F\x98\x80\x7F"},
  };
  for (const Case& c : cases) {
    auto value = parse(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(value->as_string(), c.value) << c.text;
  }
}

TEST(Parser, RejectsBadStringsAndUtf8) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"a\nb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"\"a\tb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {R"("\x")", "invalid escape at line 1 column 3"},
      {R"("\u00g0")", "invalid escape at line 1 column 6"},
      {R"("\u12)", "EOF while parsing a string at line 1 column 5"},
      {R"("\ude00")", "lone leading surrogate in hex escape at line 1 column 7"},
      {R"("\ud83dx")", "unexpected end of hex escape at line 1 column 8"},
      {R"("\ud83d\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\xFF\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xC0\xAF\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xF4\x90\x80\x80\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xE2\x82\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xE2\x82", "EOF while parsing a string at line 1 column 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
}

TEST(Parser, NestsTo127LevelsOnEveryPath) {
  // Wraps `inner` in `depth` brackets on each side: depth 2 around nothing gives `[[]]`.
  const auto nested = [](std::size_t depth, char open, char close, std::string inner) {
    return std::string(depth, open) + inner + std::string(depth, close);
  };
  EXPECT_TRUE(parse(nested(127, '[', ']', "")));
  EXPECT_EQ(error_of(nested(128, '[', ']', "")), "recursion limit exceeded at line 1 column 128");

  // 126 objects and one array make 127 levels, and a further array makes 128. Objects and arrays
  // must therefore draw on the same count.
  std::string objects;
  for (int i = 0; i < 126; ++i) objects += "{\"k\":";
  EXPECT_TRUE(parse(objects + "[]" + std::string(126, '}')));
  EXPECT_FALSE(parse(objects + "[[]]" + std::string(126, '}')));
  // A value no reader looks at counts as well: the limit guards the parse itself.
  EXPECT_FALSE(parse("{\"skipped\":" + nested(127, '[', ']', "") + "}"));
  // The surrounding object uses up one level, which leaves 126 for the arrays.
  EXPECT_TRUE(parse("{\"skipped\":" + nested(126, '[', ']', "") + "}"));
  // Unclosed deep input fails on the limit, never overflowing the stack.
  EXPECT_FALSE(parse(std::string(100000, '[')));
}

// Every value counts, whatever kind and wherever it sits; the limit itself is accepted.
TEST(Parser, RefusesTextsWithMoreValuesThanTheLimit) {
  // Containers count along with what they hold, so `[[],[]]` is three values. Keys do not count:
  // an object with two members is three values as well.
  const ParseLimits three{.max_values = 3};
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"[[],[]]", true},
      {"[[],[],[]]", false},
      {R"({"a":1,"b":"x"})", true},
      {R"({"a":1,"b":2,"c":3})", false},
      {"[[[[]]]]", false},
      {"[null,true]", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.text, three).has_value(), c.accepted) << c.text;
  }
  // The object, the list and its first element use up the three values, so the refusal falls on
  // the second inner array, which opens in column 11.
  auto refused = parse(R"({"id":[[],[],[]]})", three);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().located_in(R"({"id":[[],[],[]]})").message,
            "more than 3 values at line 1 column 11");
  // Five values pass when no limit is given, so the refusals above come from the limit of three.
  EXPECT_TRUE(parse("[[],[],[],[]]"));
}

// Both \"b\" members are kept, and find() returns the later one. Offsets are counted from 0 and
// point just past the end: the first key covers bytes 1 to 3, so its key_end is 4.
TEST(Parser, KeepsMembersInDocumentOrderWithRepeatsAndOffsets) {
  const std::string text = R"({"b":1, "a":[true,null], "b":"x"})";
  auto value = parse(text);
  ASSERT_TRUE(value);
  ASSERT_EQ(value->members().size(), 3u);
  EXPECT_EQ(value->members()[0].key, "b");
  EXPECT_EQ(value->members()[1].key, "a");
  EXPECT_EQ(value->members()[2].key, "b");
  EXPECT_EQ(value->find("b")->as_string(), "x");
  EXPECT_EQ(value->members()[0].key_end, 4u);
  const Value& array = value->members()[1].value;
  EXPECT_EQ(array.end_offset(), text.find(']') + 1);
  EXPECT_EQ(value->end_offset(), text.size());
}

}  // namespace
}  // namespace tessaryn::json
