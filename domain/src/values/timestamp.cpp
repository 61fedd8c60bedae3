/*
 * Converts between instants, calendar dates at an offset and two text layouts. A Timestamp stores
 * UTC seconds, a nanosecond and an offset; its local date and time are derived on request by
 * adding the offset and splitting the sum into whole days and a time of day. from_unix holds the
 * range rules, and from_local goes through it. Both readers share read_date_and_clock, read their
 * own offset syntax, check that the whole text fitted, and only then call combine, which turns the
 * parts into a value or a range error.
 */
#include "domain/src/values/timestamp.hpp"

#include <chrono>
#include <cstdlib>

#include "domain/src/values/decimal_fields.hpp"

namespace tessaryn::domain {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

bool is_leap_year(std::int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked; callers test or bound it first.
std::uint32_t days_in_month(std::int32_t year, std::uint32_t month) {
  static constexpr std::uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// Rounds towards minus infinity, where "/" rounds towards zero. Times before 1970 need this:
// second -1 belongs to day -1, but -1 / 86400 is 0. The remainder is non-zero and the signs
// differ, so the quotient drops to -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t quotient = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --quotient;
  return quotient;
}

// The sign is written apart from the padded magnitude, so that year -44 gives "-0044".
void append_year(std::string& out, std::int32_t year) {
  if (year < 0) out.push_back('-');
  append_padded(out, static_cast<std::uint64_t>(std::abs(year)), 4);
}

void append_date_and_time(std::string& out, const Timestamp& time, char separator) {
  const CivilDate date = time.local_date();
  const TimeOfDay clock = time.local_time();
  append_year(out, date.year);
  out.push_back('-');
  append_two_digits(out, date.month);
  out.push_back('-');
  append_two_digits(out, date.day);
  out.push_back(separator);
  out += format_hh_mm(clock);
  out.push_back(':');
  append_two_digits(out, clock.second());
}

std::string invalid(std::string_view what, std::string_view text) {
  return "invalid " + std::string(what) + " `" + std::string(text) + "`";
}

// Reads "YYYY-MM-DD", the given separator and "HH:MM:SS"; the cursor stays after it.
struct DateAndClock {
  // None both when a digit group is missing and when the numbers name no real day. Callers rule
  // out the first by checking the layout, so combine can report the second as "no such date".
  std::optional<CivilDate> date;
  std::optional<std::uint32_t> hour, minute, second;
};

DateAndClock read_date_and_clock(FieldCursor& cursor, int year_sign, bool separator_ok_upper,
                                 char separator) {
  DateAndClock out;
  const auto year = cursor.digits(4);
  cursor.literal('-');
  const auto month = cursor.digits(2);
  cursor.literal('-');
  const auto day = cursor.digits(2);
  const std::optional<char> next = cursor.peek();
  // With the flag set, a "T" in either case is consumed as found; otherwise the separator must
  // match exactly.
  if (separator_ok_upper && (next == 'T' || next == 't')) {
    cursor.literal(*next);
  } else {
    cursor.literal(separator);
  }
  out.hour = cursor.digits(2);
  cursor.literal(':');
  out.minute = cursor.digits(2);
  cursor.literal(':');
  out.second = cursor.digits(2);
  if (year && month && day) {
    out.date = CivilDate::from_ymd(year_sign * static_cast<std::int32_t>(*year), *month, *day);
  }
  return out;
}

// Call this only once the layout has been accepted: hour, minute and second are dereferenced
// without a test. A missing date or offset is allowed and means that its digits were read but its
// value was refused. The checks run from date to clock to offset, and the first failure picks the
// message.
std::expected<Timestamp, std::string> combine(const DateAndClock& parts, std::uint32_t nanosecond,
                                              std::optional<std::int32_t> offset,
                                              std::string_view text, std::string_view what) {
  if (!parts.date) return std::unexpected(invalid(what, text) + ": no such date");
  const auto clock = TimeOfDay::from_hms(*parts.hour, *parts.minute, *parts.second, nanosecond);
  if (!clock) return std::unexpected(invalid(what, text) + ": time of day out of range");
  if (!offset) return std::unexpected(invalid(what, text) + ": offset out of range");
  const auto time = Timestamp::from_local(*parts.date, *clock, *offset);
  if (!time) return std::unexpected(invalid(what, text) + ": out of range");
  return *time;
}

}  // namespace

std::optional<CivilDate> CivilDate::from_ymd(std::int32_t year, std::uint32_t month,
                                             std::uint32_t day) {
  // The month test must stay ahead of days_in_month, which relies on short-circuiting to be spared
  // a month of 0 or 13.
  if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
      day > days_in_month(year, month)) {
    return std::nullopt;
  }
  return CivilDate{year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
}

std::optional<CivilDate> CivilDate::from_ordinal(std::int32_t year, std::uint32_t day_of_year) {
  if (year < kMinYear || year > kMaxYear || day_of_year < 1 ||
      day_of_year > (is_leap_year(year) ? 366u : 365u)) {
    return std::nullopt;
  }
  // Takes off whole months until the rest fits in one. Day 60 of 2024 leaves 29 after January,
  // which fits February, giving 29 February; in 2023 the 29 exceeds 28, giving 1 March.
  std::uint32_t month = 1;
  while (day_of_year > days_in_month(year, month)) day_of_year -= days_in_month(year, month++);
  return CivilDate{year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day_of_year)};
}

// Days from civil (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t CivilDate::days_since_epoch() const {
  // Years are counted from March, so a leap day falls at the end of its year and January and
  // February belong to the year before. (153 * m + 2) / 5 then gives the days before month m, with
  // March as 0: 31 for April, 61 for May. For 1970-01-01, y is 1969, era 4, year_of_era 369,
  // day_of_year 306 and day_of_era 135080; 4 * 146097 + 135080 - 719468 is 0.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t m = month;
  const std::int64_t day_of_year = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146'097 + day_of_era - 719'468;
}

CivilDate CivilDate::from_days_since_epoch(std::int64_t days) {
  const std::int64_t z = days + 719'468;
  const std::int64_t era = floor_div(z, 146'097);
  const std::int64_t day_of_era = z - era * 146'097;
  // The inverse of days_since_epoch. The divisions remove the leap days before dividing by 365;
  // the last term matters on the final day of an era, where 146096 must give year 399 and would
  // give 400 without it.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{static_cast<std::int32_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day)};
}

Timestamp Timestamp::now_utc() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  Timestamp time;
  // Flooring keeps the nanosecond within 0 to 999999999 for a clock set before 1970 too: -1 ns
  // becomes second -1 and nanosecond 999999999.
  time.unix_seconds_ = floor_div(nanoseconds, 1'000'000'000);
  time.nanosecond_ = static_cast<std::uint32_t>(nanoseconds - time.unix_seconds_ * 1'000'000'000);
  return time;
}

std::optional<Timestamp> Timestamp::from_unix(std::int64_t seconds, std::uint32_t nanosecond,
                                              std::int32_t offset_seconds) {
  static const std::int64_t kMinSeconds =
      CivilDate{CivilDate::kMinYear, 1, 1}.days_since_epoch() * kSecondsPerDay;
  static const std::int64_t kMaxSeconds =
      (CivilDate{CivilDate::kMaxYear, 12, 31}.days_since_epoch() + 1) * kSecondsPerDay - 1;
  // The limits apply to the local time, so the UTC seconds may overshoot them by up to a day:
  // 9999-12-31 23:30 at -01:00 is already in year 10000 in UTC and is accepted. This wider test
  // comes first so that adding the offset cannot overflow.
  if (nanosecond > 999'999'999 || std::abs(offset_seconds) > kMaxOffsetSeconds ||
      seconds < kMinSeconds - kSecondsPerDay || seconds > kMaxSeconds + kSecondsPerDay) {
    return std::nullopt;
  }
  const std::int64_t local = seconds + offset_seconds;
  if (local < kMinSeconds || local > kMaxSeconds) return std::nullopt;
  Timestamp time;
  time.unix_seconds_ = seconds;
  time.nanosecond_ = nanosecond;
  time.offset_seconds_ = offset_seconds;
  return time;
}

std::optional<Timestamp> Timestamp::from_local(CivilDate date, TimeOfDay time,
                                               std::int32_t offset_seconds) {
  // The division drops the fraction, which is passed on separately. Local time is UTC plus the
  // offset, hence the subtraction: 10:30 at +01:00 is stored as 09:30 UTC.
  const std::int64_t local =
      date.days_since_epoch() * kSecondsPerDay + time.nanoseconds_since_midnight() / 1'000'000'000;
  return from_unix(local - offset_seconds, time.nanosecond(), offset_seconds);
}

std::optional<std::int32_t> Timestamp::offset_from_hms(std::int32_t hours, std::int32_t minutes,
                                                       std::int32_t seconds) {
  if (std::abs(hours) > 23 || std::abs(minutes) > 59 || std::abs(seconds) > 59) {
    return std::nullopt;
  }
  // The sign comes from the first non-zero part, so 0, -30, 0 gives -1800 and -5, 30, 0 gives
  // -19800, not -16200.
  const bool negative = hours != 0 ? hours < 0 : (minutes != 0 ? minutes < 0 : seconds < 0);
  const std::int32_t total = std::abs(hours) * 3600 + std::abs(minutes) * 60 + std::abs(seconds);
  return negative ? -total : total;
}

CivilDate Timestamp::local_date() const {
  const std::int64_t local = unix_seconds_ + offset_seconds_;
  return CivilDate::from_days_since_epoch(floor_div(local, kSecondsPerDay));
}

TimeOfDay Timestamp::local_time() const {
  const std::int64_t local = unix_seconds_ + offset_seconds_;
  // Flooring puts of_day within 0 to 86399 even before 1970: second -1 at offset 0 gives 86399,
  // shown as 23:59:59. With the stored nanosecond already in range, from_hms cannot return none,
  // so its result is dereferenced directly.
  const std::int64_t of_day = local - floor_div(local, kSecondsPerDay) * kSecondsPerDay;
  return *TimeOfDay::from_hms(static_cast<std::uint32_t>(of_day / 3600),
                              static_cast<std::uint32_t>(of_day / 60 % 60),
                              static_cast<std::uint32_t>(of_day % 60), nanosecond_);
}

std::string format_event_time(const Timestamp& time) {
  std::string text;
  append_date_and_time(text, time, ' ');
  text.push_back('.');
  text += format_fraction(time.nanosecond());
  text.push_back(' ');
  const std::int32_t offset = time.offset_seconds();
  text.push_back(offset < 0 ? '-' : '+');
  // The parts are taken from the magnitude because "/" and "%" on a negative offset would give
  // negative parts; -19800 prints as "-05:30:00".
  const std::int32_t magnitude = std::abs(offset);
  append_two_digits(text, static_cast<std::uint64_t>(magnitude / 3600));
  text.push_back(':');
  append_two_digits(text, static_cast<std::uint64_t>(magnitude / 60 % 60));
  text.push_back(':');
  append_two_digits(text, static_cast<std::uint64_t>(magnitude % 60));
  return text;
}

std::expected<Timestamp, std::string> read_event_time(std::string_view text) {
  constexpr std::string_view kWhat = "event time";
  FieldCursor cursor(text);
  int year_sign = 1;
  if (const std::optional<char> first = cursor.peek(); first == '+' || first == '-') {
    year_sign = *cursor.sign();
  }
  const DateAndClock parts = read_date_and_clock(cursor, year_sign, false, ' ');
  cursor.literal('.');
  const auto nanosecond = cursor.fraction();
  cursor.literal(' ');
  const auto sign = cursor.sign();
  const auto hours = cursor.digits(2);
  // Zero stands for a part that is left out, so "+01" means 3600 seconds. Once a colon is seen,
  // the read result replaces it, and a colon without two digits makes the text invalid.
  std::optional<std::uint32_t> minutes = 0;
  std::optional<std::uint32_t> seconds = 0;
  if (cursor.peek() == ':') {
    cursor.literal(':');
    minutes = cursor.digits(2);
    if (cursor.peek() == ':') {
      cursor.literal(':');
      seconds = cursor.digits(2);
    }
  }
  // Only the later parts are tested, not the sign, hour, minute or the results of literal. This
  // relies on FieldCursor continuing to fail after its first failed read; without that, the
  // dereferences here and in combine could meet an empty value.
  if (!cursor.at_end() || !parts.second || !nanosecond || !hours || !minutes || !seconds) {
    return std::unexpected(invalid(kWhat, text) + ", expected YYYY-MM-DD HH:MM:SS.f +HH:MM:SS");
  }
  // The sign multiplies each part, so "-00:30" keeps its minus although its hours are zero.
  const auto offset = Timestamp::offset_from_hms(*sign * static_cast<std::int32_t>(*hours),
                                                 *sign * static_cast<std::int32_t>(*minutes),
                                                 *sign * static_cast<std::int32_t>(*seconds));
  return combine(parts, *nanosecond, offset, text, kWhat);
}

std::expected<std::string, std::string> format_rfc3339(const Timestamp& time) {
  const std::int32_t year = time.local_date().year;
  if (year < 0 || year > 9999) {
    return std::unexpected("the year " + std::to_string(year) + " has no RFC 3339 form");
  }
  const std::int32_t offset = time.offset_seconds();
  // "+HH:MM" has no room for seconds, so 5430 (+01:30:30) is refused instead of being shortened to
  // +01:30.
  if (offset % 60 != 0) {
    return std::unexpected(std::string("an offset with seconds has no RFC 3339 form"));
  }
  std::string text;
  append_date_and_time(text, time, 'T');
  if (time.nanosecond() != 0) {
    text.push_back('.');
    text += format_fraction(time.nanosecond());
  }
  if (offset == 0) {
    text.push_back('Z');
  } else {
    text.push_back(offset < 0 ? '-' : '+');
    const std::int32_t magnitude = std::abs(offset);
    append_two_digits(text, static_cast<std::uint64_t>(magnitude / 3600));
    text.push_back(':');
    append_two_digits(text, static_cast<std::uint64_t>(magnitude / 60 % 60));
  }
  return text;
}

std::expected<Timestamp, std::string> read_rfc3339(std::string_view text) {
  constexpr std::string_view kWhat = "RFC 3339 date and time";
  FieldCursor cursor(text);
  const DateAndClock parts = read_date_and_clock(cursor, 1, true, 'T');
  std::optional<std::uint32_t> nanosecond = 0;
  if (cursor.peek() == '.') {
    cursor.literal('.');
    nanosecond = cursor.fraction();
  }
  // Two variables keep a malformed offset apart from one out of range: "+24:00" sets offset_read
  // but leaves offset none, so combine reports the range, while a missing offset fails as invalid
  // text.
  std::optional<std::int32_t> offset;
  bool offset_read = false;
  if (const std::optional<char> next = cursor.peek(); next == 'Z' || next == 'z') {
    cursor.literal(*next);
    offset = 0;
    offset_read = true;
  } else {
    const auto sign = cursor.sign();
    const auto hours = cursor.digits(2);
    cursor.literal(':');
    const auto minutes = cursor.digits(2);
    if (sign && hours && minutes) {
      offset_read = true;
      offset = Timestamp::offset_from_hms(*sign * static_cast<std::int32_t>(*hours),
                                          *sign * static_cast<std::int32_t>(*minutes), 0);
    }
  }
  if (!cursor.at_end() || !parts.second || !nanosecond || !offset_read) {
    return std::unexpected(invalid(kWhat, text));
  }
  return combine(parts, *nanosecond, offset, text, kWhat);
}

}  // namespace tessaryn::domain
