/*
 * Pins the exact text that format_double() gives: the shortest digits that read back as the same
 * double, a form that always looks like a floating point number, and words for non-finite values.
 */
#include "json/src/number_format.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tessaryn::json {
namespace {

TEST(FormatDouble, WritesShortestRoundTripDigits) {
  struct Case {
    double value;
    std::string text;
  };
  // Both switches to exponent form are tested from each side: 0.00001 stays plain and 0.0000099
  // does not, 9999999999999998.0 stays plain and 1e16 does not. The trailing .0 on whole numbers
  // keeps the parser from classing them as integers.
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {12.0, "12.0"},
      {0.25, "0.25"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {0.00001, "0.00001"},
      {0.000012345, "0.000012345"},
      {0.0000099, "9.9e-6"},
      {2.5e-7, "2.5e-7"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e16, "1e16"},
      {2.5e20, "2.5e20"},
      {-1.5e-7, "-1.5e-7"},
      {123456.789, "123456.789"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {18446744073709551616.0, "1.8446744073709552e19"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_double(c.value), c.text) << c.text;
}

TEST(FormatDouble, ReadsBackAsTheSameNumber) {
  for (const double value : {0.1, 2.0 / 3.0, 1e-5, 9.999999999999999e15, 1.2345e-300, 7e22}) {
    const std::string text = format_double(value);
    // No case is zero, so a failed parse, which leaves this untouched, fails the comparison as
    // well.
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text;
  }
}

// Writer::number() puts these words into its refusal message and never into the JSON text.
TEST(FormatDouble, NamesNonFiniteValuesForMessagesOnly) {
  EXPECT_EQ(format_double(std::nan("")), "NaN");
  EXPECT_EQ(format_double(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(format_double(-std::numeric_limits<double>::infinity()), "-inf");
}

}  // namespace
}  // namespace tessaryn::json
