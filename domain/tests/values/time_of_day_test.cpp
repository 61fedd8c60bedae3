/*
 * Checks a time of day with nanosecond precision: its field limits, its ordering, and its two text
 * forms. Times are built through one helper, then written as text, read back and compared. The
 * readers are held to exact layouts, so near misses such as a missing zero or a trailing space
 * must be refused.
 */
#include "domain/src/values/time_of_day.hpp"

#include <gtest/gtest.h>

namespace tessaryn::domain {
namespace {

// For fields known to be in range: value() throws on a refused time, which fails the test calling
// it.
TimeOfDay at(std::uint32_t h, std::uint32_t m, std::uint32_t s = 0, std::uint32_t ns = 0) {
  return TimeOfDay::from_hms(h, m, s, ns).value();
}

TEST(TimeOfDayTest, RefusesFieldsOutOfRange) {
  EXPECT_TRUE(TimeOfDay::from_hms(23, 59, 59, 999'999'999).has_value());
  EXPECT_FALSE(TimeOfDay::from_hms(24, 0).has_value());
  EXPECT_FALSE(TimeOfDay::from_hms(0, 60).has_value());
  EXPECT_FALSE(TimeOfDay::from_hms(0, 0, 60).has_value());
  // Nanoseconds stop at 999,999,999; a full second must be carried by the caller.
  EXPECT_FALSE(TimeOfDay::from_hms(0, 0, 0, 1'000'000'000).has_value());
}

TEST(TimeOfDayTest, ComparesChronologically) {
  // A single nanosecond is enough to order two times.
  EXPECT_LT(at(8, 0), at(8, 0, 0, 1));
  EXPECT_LT(at(8, 59, 59, 999'999'999), at(9, 0));
  EXPECT_LT(at(0, 0), at(0, 1));
  EXPECT_EQ(at(10, 30), at(10, 30, 0, 0));
}

TEST(TimeOfDayTest, WritesBothTextForms) {
  struct Case {
    TimeOfDay time;
    std::string_view hh_mm;
    std::string_view with_fraction;
  };
  for (const Case& c : {
           Case{at(8, 0), "08:00", "08:00:00.0"},
           Case{at(8, 55), "08:55", "08:55:00.0"},
           Case{at(8, 0, 0, 250'000'000), "08:00", "08:00:00.25"},
           Case{at(10, 30, 15, 123'456'700), "10:30", "10:30:15.1234567"},
           Case{at(23, 59, 59, 1), "23:59", "23:59:59.000000001"},
       }) {
    // The short form drops seconds rather than rounding: 23:59:59.000000001 is still "23:59". The
    // long form strips trailing zeros from the fraction but keeps one digit, so 250,000,000 ns
    // gives ".25" and zero gives ".0".
    EXPECT_EQ(format_hh_mm(c.time), c.hh_mm);
    EXPECT_EQ(format_time_with_fraction(c.time), c.with_fraction);
    // Only the long form keeps the whole value, so it is the one read back.
    EXPECT_EQ(read_time_with_fraction(c.with_fraction).value(), c.time);
  }
}

TEST(TimeOfDayTest, ReadsOnlyTheExactHourMinuteForm) {
  EXPECT_EQ(read_hh_mm("08:05").value(), at(8, 5));
  EXPECT_EQ(read_hh_mm("23:59").value(), at(23, 59));
  for (const std::string_view bad :
       {"24:00", "08:60", "8:05", "08:05:00", "08:05 ", " 08:05", "0805", "", "08-05", "+8:05"}) {
    EXPECT_FALSE(read_hh_mm(bad).has_value()) << bad;
  }
}

TEST(TimeOfDayTest, ReadsTheFractionForm) {
  EXPECT_EQ(read_time_with_fraction("08:00:00.000").value(), at(8, 0));
  // Digits past the ninth are cut, not rounded; rounding would give 123,456,790 here.
  EXPECT_EQ(read_time_with_fraction("08:00:00.123456789999").value(), at(8, 0, 0, 123'456'789));
  // The fraction is required, with at least one digit after the point, and nothing may follow it.
  for (const std::string_view bad : {"08:00", "08:00:00", "8:00:00.0", "24:00:00.0", "08:00:00.",
                                     "08:00:60.0", "08:00:00.0 ", "08:00:00.0Z"}) {
    EXPECT_FALSE(read_time_with_fraction(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace tessaryn::domain
