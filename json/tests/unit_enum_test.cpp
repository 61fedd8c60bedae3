/*
 * Checks how fixed sets of names are read from JSON. Parsed text goes to example::days(), and
 * outcome folds the name or the error message into one string so that both kinds of case fit one
 * table; match is called directly where only a bare name matters.
 */
#include "json/src/unit_enum.hpp"

#include <gtest/gtest.h>

#include <string>

#include "json/src/parser.hpp"
#include "json/tests/example_records.hpp"

namespace tessaryn::json {
namespace {

using example::Day;

// A success is turned back into its name with name_of, so an accepted case checks both directions
// of the mapping.
std::string outcome(std::string_view text, const Context& context = Context::stored()) {
  auto read = example::days().read(parse(text).value(), context);
  if (!read) return read.error().message;
  return std::string(example::days().name_of(*read));
}

TEST(UnitEnum, ReadsTheNameAndItsOneMemberObject) {
  struct Case {
    std::string text;
    std::string outcome;
  };
  const Case cases[] = {
      {R"("Tuesday")", "Tuesday"},
      {R"({"Wednesday":null})", "Wednesday"},
      {R"("monday")", "unknown variant `monday`, expected one of `Monday`, `Tuesday`, `Wednesday`"},
      {R"({"Monday":{}})", "invalid type: map, expected unit"},
      {R"({"Monday":1})", "invalid type: integer `1`, expected unit"},
      {R"({"Funday":null})",
       "unknown variant `Funday`, expected one of `Monday`, `Tuesday`, `Wednesday`"},
      {R"({})", "invalid value: map, expected map with a single key"},
      {R"({"Monday":null,"x":1})", "invalid value: map, expected map with a single key"},
      {R"(0)", "invalid type: integer `0`, expected string or map"},
      {R"(null)", "invalid type: null, expected string or map"},
      {R"(["Monday"])", "invalid type: sequence, expected string or map"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.text), c.outcome) << c.text;
  // The event context also takes an empty object as the unit body, but only an empty one:
  // `{"x":1}` is still refused.
  EXPECT_EQ(outcome(R"({"Monday":{}})", Context::event()), "Monday");
  EXPECT_EQ(outcome(R"({"Monday":{"x":1}})", Context::event()), "invalid type: map, expected unit");
}

// Two names are joined with "or"; the three days above use the "one of" list instead.
TEST(UnitEnum, ListsTwoNamesWithOr) {
  EXPECT_EQ(example::slot_kinds().match("Lesson").error().message,
            "unknown variant `Lesson`, expected `Class` or `Break`");
}

// The 500 characters are cut before the closing backtick, so the dots stand inside the quoted
// name.
TEST(UnitEnum, CutsLongEchoedText) {
  const std::string message = example::days().match(std::string(500, 'x')).error().message;
  EXPECT_LT(message.size(), 220u);
  EXPECT_NE(message.find("x...`"), std::string::npos);
}

}  // namespace
}  // namespace tessaryn::json
