#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// A proleptic Gregorian calendar date, year -9999 to 9999.
struct CivilDate {
  std::int32_t year = 1970;
  std::uint8_t month = 1;
  std::uint8_t day = 1;

  static constexpr std::int32_t kMinYear = -9999;
  static constexpr std::int32_t kMaxYear = 9999;

  // None when the fields form no real date within the year range.
  static std::optional<CivilDate> from_ymd(std::int32_t year, std::uint32_t month,
                                           std::uint32_t day);
  // From the day of the year, 1 for 1 January.
  static std::optional<CivilDate> from_ordinal(std::int32_t year, std::uint32_t day_of_year);

  std::int64_t days_since_epoch() const;
  static CivilDate from_days_since_epoch(std::int64_t days);

  friend constexpr auto operator<=>(const CivilDate&, const CivilDate&) = default;
  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

// An instant with nanoseconds and the UTC offset it is shown in.
class Timestamp {
 public:
  // The offset must lie within a day: below 24 hours either way.
  static constexpr std::int32_t kMaxOffsetSeconds = 24 * 3600 - 1;

  // 1970-01-01 00:00:00 UTC.
  constexpr Timestamp() = default;

  static Timestamp now_utc();
  // None when the nanosecond, the offset or the local date is out of range.
  static std::optional<Timestamp> from_unix(std::int64_t seconds, std::uint32_t nanosecond,
                                            std::int32_t offset_seconds = 0);
  static std::optional<Timestamp> from_local(CivilDate date, TimeOfDay time,
                                             std::int32_t offset_seconds);
  // The offset of hours, minutes and seconds; the sign of the first non-zero part applies to
  // all three. None when a part is out of range (hours 0-23, minutes and seconds 0-59).
  static std::optional<std::int32_t> offset_from_hms(std::int32_t hours, std::int32_t minutes,
                                                     std::int32_t seconds);

  std::int64_t unix_seconds() const { return unix_seconds_; }
  std::uint32_t nanosecond() const { return nanosecond_; }
  std::int32_t offset_seconds() const { return offset_seconds_; }

  // The date and time as shown in the timestamp's own offset.
  CivilDate local_date() const;
  TimeOfDay local_time() const;

  // Ordered by instant, then by offset; equal only when the offsets are equal too.
  friend constexpr auto operator<=>(const Timestamp&, const Timestamp&) = default;
  friend constexpr bool operator==(const Timestamp&, const Timestamp&) = default;

 private:
  std::int64_t unix_seconds_ = 0;
  std::uint32_t nanosecond_ = 0;
  std::int32_t offset_seconds_ = 0;
};

// The layout of stored event envelopes and of the history replies:
// "YYYY-MM-DD HH:MM:SS.f +HH:MM:SS" (fraction without trailing zeros, at least one digit; the
// offset always with its sign and seconds). 2025-03-04 10:30:30.5 +00:00:00.
std::string format_event_time(const Timestamp& time);
// Reads that layout strictly. The year may carry a sign; the fraction may have any number of
// digits from one up (the first nine count); the offset may end after its hours or minutes.
std::expected<Timestamp, std::string> read_event_time(std::string_view text);

// RFC 3339: "YYYY-MM-DDTHH:MM:SS", ".f" only for a non-zero fraction, then "Z" for a zero
// offset or "+HH:MM"/"-HH:MM". Fails for a year outside 0-9999 or an offset with seconds.
std::expected<std::string, std::string> format_rfc3339(const Timestamp& time);
// Reads RFC 3339 with any offset; the value keeps that offset.
std::expected<Timestamp, std::string> read_rfc3339(std::string_view text);

}  // namespace tessaryn::domain
