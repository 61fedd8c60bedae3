/*
 * Checks calendar dates, and timestamps made of a local date, a local time and an offset from UTC
 * in seconds. Dates are converted to day counts and ordinals and back. Timestamps pass through two
 * text layouts, the event layout and RFC 3339, which differ in the years, offsets and fractions
 * they accept. The last test fixes how instant and offset share in comparison: order follows the
 * instant, while equality also looks at the offset.
 */
#include "domain/src/values/timestamp.hpp"

#include <gtest/gtest.h>

#include "domain/tests/support/timestamp_with_offset.hpp"

namespace tessaryn::domain {
namespace {

// The fields are the wall clock at `offset` seconds east of UTC, not UTC itself. An invalid field
// makes value() throw, so use it with valid fields.
Timestamp local(std::int32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t h,
                std::uint32_t mi, std::uint32_t s, std::uint32_t ns, std::int32_t offset = 0) {
  return Timestamp::from_local(CivilDate::from_ymd(y, mo, d).value(),
                               TimeOfDay::from_hms(h, mi, s, ns).value(), offset)
      .value();
}

TEST(CivilDateTest, RoundTripsThroughDaysAndOrdinals) {
  EXPECT_EQ(CivilDate::from_ymd(1970, 1, 1)->days_since_epoch(), 0);
  // 30 years of 365 days make 10,950, the leap days from 1972 to 1996 add 7, and January and
  // February 2000 add 31 + 29: 11,017.
  EXPECT_EQ(CivilDate::from_ymd(2000, 3, 1)->days_since_epoch(), 11'017);
  // Days before the epoch count down from zero.
  EXPECT_EQ(CivilDate::from_ymd(1969, 12, 31)->days_since_epoch(), -1);
  // Both ends of the year range, a leap day, and a date in year 0, which exists in this calendar.
  for (const CivilDate date : {*CivilDate::from_ymd(-9999, 1, 1), *CivilDate::from_ymd(2024, 2, 29),
                               *CivilDate::from_ymd(9999, 12, 31), *CivilDate::from_ymd(0, 3, 1)}) {
    EXPECT_EQ(CivilDate::from_days_since_epoch(date.days_since_epoch()), date);
  }
  // Ordinals start at 1: 31 days of January and 29 of February make day 60 of a leap year.
  EXPECT_EQ(CivilDate::from_ordinal(2024, 60).value(), CivilDate::from_ymd(2024, 2, 29).value());
  EXPECT_EQ(CivilDate::from_ordinal(2025, 365).value(), CivilDate::from_ymd(2025, 12, 31).value());
  EXPECT_FALSE(CivilDate::from_ordinal(2025, 366).has_value());
  EXPECT_FALSE(CivilDate::from_ordinal(2025, 0).has_value());
  EXPECT_FALSE(CivilDate::from_ymd(2025, 2, 29).has_value());
  // A century is a leap year only when 400 divides it, so 1900 has no 29 February and 2000 has
  // one.
  EXPECT_FALSE(CivilDate::from_ymd(1900, 2, 29).has_value());
  EXPECT_TRUE(CivilDate::from_ymd(2000, 2, 29).has_value());
  EXPECT_FALSE(CivilDate::from_ymd(10000, 1, 1).has_value());
}

TEST(TimestampTest, WritesTheEventLayout) {
  struct Case {
    Timestamp time;
    std::string_view text;
  };
  for (const Case& c : {
           Case{local(2025, 3, 4, 10, 30, 30, 500'000'000), "2025-03-04 10:30:30.5 +00:00:00"},
           Case{local(2025, 3, 4, 10, 30, 30, 0), "2025-03-04 10:30:30.0 +00:00:00"},
           Case{local(2025, 3, 4, 10, 30, 30, 123'456'700),
                "2025-03-04 10:30:30.1234567 +00:00:00"},
           Case{local(2025, 3, 4, 10, 30, 30, 0, 3600 + 1800 + 15),
                "2025-03-04 10:30:30.0 +01:30:15"},
           Case{local(2025, 3, 4, 1, 0, 0, 0, -5 * 3600), "2025-03-04 01:00:00.0 -05:00:00"},
           Case{local(5, 1, 1, 0, 0, 0, 0), "0005-01-01 00:00:00.0 +00:00:00"},
           Case{local(-1, 1, 1, 0, 0, 0, 0), "-0001-01-01 00:00:00.0 +00:00:00"},
       }) {
    // The offset is written to the second: 3600 + 1800 + 15 gives "+01:30:15". Years are padded to
    // four digits, with a minus sign before year 1 BC's predecessor and earlier, as "-0001".
    EXPECT_EQ(format_event_time(c.time), c.text);
    const auto read = read_event_time(c.text);
    ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error();
    // Equality includes the offset, so this also proves that the offset survives the round trip.
    EXPECT_EQ(*read, c.time) << c.text;
  }
}

TEST(TimestampTest, ReadsTheEventLayoutWithItsRelaxations) {
  const Timestamp base = local(2025, 3, 4, 10, 30, 30, 500'000'000);
  // Minutes and seconds of the offset may be left out when reading, though they are written in
  // full.
  EXPECT_EQ(read_event_time("2025-03-04 10:30:30.5 +01").value(),
            local(2025, 3, 4, 10, 30, 30, 500'000'000, 3600));
  // The sign covers the whole offset: -(3600 + 1800) is -5400.
  EXPECT_EQ(read_event_time("2025-03-04 10:30:30.5 -01:30").value(),
            local(2025, 3, 4, 10, 30, 30, 500'000'000, -5400));
  // The tenth and later fraction digits are dropped.
  EXPECT_EQ(read_event_time("2025-03-04 10:30:30.500000000999 +00:00:00").value(), base);
  EXPECT_EQ(read_event_time("+2025-03-04 10:30:30.5 +00:00:00").value(), base);
  // The relaxations end here: the fraction, the space before the offset, the offset's sign and
  // two-digit hours are all required, and an impossible date or an offset of 24 hours is refused.
  for (const std::string_view bad : {
           "2025-03-04T10:30:30.5Z",
           "2025-03-04 10:30:30.5+00:00:00",
           "2025-03-04 10:30:30 +00:00:00",
           "2025-03-04 9:30:30.5 +00:00:00",
           "2025-02-30 10:30:30.5 +00:00:00",
           "2025-03-04 24:00:00.0 +00:00:00",
           "2025-03-04 10:30:30.5 +24:00:00",
           "2025-03-04 10:30:30.5 00:00:00",
           "2025-03-04 10:30:30.5 +00:00:00 ",
           "",
       }) {
    EXPECT_FALSE(read_event_time(bad).has_value()) << bad;
  }
}

TEST(TimestampTest, WritesAndReadsRfc3339) {
  // Unlike the event layout, a zero fraction is left out altogether, and a zero offset is written
  // "Z".
  EXPECT_EQ(format_rfc3339(local(2025, 3, 4, 10, 30, 30, 0)).value(), "2025-03-04T10:30:30Z");
  EXPECT_EQ(format_rfc3339(local(2025, 3, 4, 10, 30, 30, 120'000'000)).value(),
            "2025-03-04T10:30:30.12Z");
  EXPECT_EQ(format_rfc3339(local(2025, 3, 4, 10, 30, 30, 1234)).value(),
            "2025-03-04T10:30:30.000001234Z");
  EXPECT_EQ(format_rfc3339(local(2025, 3, 4, 10, 30, 30, 0, -(2 * 3600 + 30 * 60))).value(),
            "2025-03-04T10:30:30-02:30");
  // RFC 3339 offsets have no seconds, so 3601 seconds can't be written and the result is an error
  // rather than a rounded offset.
  EXPECT_FALSE(format_rfc3339(local(2025, 3, 4, 10, 30, 30, 0, 3600 + 1)).has_value());
  // Its years are four digits without a sign, which rules out negative ones.
  EXPECT_FALSE(format_rfc3339(local(-1, 3, 4, 10, 30, 30, 0)).has_value());

  EXPECT_EQ(read_rfc3339("2025-03-04T10:30:30.12Z").value(),
            local(2025, 3, 4, 10, 30, 30, 120'000'000));
  const Timestamp with_offset = read_rfc3339("2025-03-04T10:30:30+05:45").value();
  EXPECT_EQ(with_offset.offset_seconds(), 5 * 3600 + 45 * 60);
  // 10:30:30 at +05:45 is 04:45:30 UTC; the two differ in offset but share the same Unix second.
  EXPECT_EQ(with_offset.unix_seconds(), local(2025, 3, 4, 4, 45, 30, 0).unix_seconds());
  // The colon in the offset, the seconds and the "T" are mandatory, and a point needs digits after
  // it.
  for (const std::string_view bad :
       {"2025-03-04 10:30:30Z", "2025-03-04T10:30:30", "2025-03-04T10:30Z", "2025-03-04T10:30:30.Z",
        "2025-03-04T10:30:30+0100", "2025-13-04T10:30:30Z", "2025-03-04 10:30:30.5 +00:00:00"}) {
    EXPECT_FALSE(read_rfc3339(bad).has_value()) << bad;
  }
}

TEST(TimestampTest, OrdersByInstantAndKeepsTheOffset) {
  const Timestamp utc = local(2025, 3, 4, 10, 0, 0, 0);
  // Changing the offset moves the wall clock from 10:00 to 11:00 and leaves the instant alone.
  const Timestamp east = with_offset(utc, 3600).value();
  EXPECT_EQ(east.unix_seconds(), utc.unix_seconds());
  EXPECT_EQ(east.local_time(), TimeOfDay::from_hms(11, 0).value());
  // Same instant, other offset: not equal. Compare unix_seconds() where only the moment matters.
  EXPECT_NE(east, utc);
  EXPECT_LT(utc, local(2025, 3, 4, 10, 0, 0, 1));
  // One nanosecond before the epoch must sort before the default timestamp, which guards the
  // handling of fractions on negative seconds.
  EXPECT_LT(local(1969, 12, 31, 23, 59, 59, 999'999'999), Timestamp());
  const Timestamp now = Timestamp::now_utc();
  EXPECT_EQ(now.offset_seconds(), 0);
  // Reads the real clock, so a machine set to 2020 or earlier fails here.
  EXPECT_GT(now.local_date().year, 2020);
}

}  // namespace
}  // namespace tessaryn::domain
