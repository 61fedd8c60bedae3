#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tessaryn::domain {

// A clock time: hour 0-23, minute 0-59, second 0-59, nanosecond 0-999999999.
// Compared chronologically.
class TimeOfDay {
 public:
  // Midnight.
  constexpr TimeOfDay() = default;

  // None when a field is out of its range.
  static std::optional<TimeOfDay> from_hms(std::uint32_t hour, std::uint32_t minute,
                                           std::uint32_t second = 0, std::uint32_t nanosecond = 0);

  std::uint8_t hour() const { return hour_; }
  std::uint8_t minute() const { return minute_; }
  std::uint8_t second() const { return second_; }
  std::uint32_t nanosecond() const { return nanosecond_; }

  std::int64_t nanoseconds_since_midnight() const;
  // True when seconds and fraction are zero, so "HH:MM" holds the whole time.
  bool is_whole_minute() const { return second_ == 0 && nanosecond_ == 0; }

  friend constexpr auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
  friend constexpr bool operator==(const TimeOfDay&, const TimeOfDay&) = default;

 private:
  constexpr TimeOfDay(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                      std::uint32_t nanosecond)
      : hour_(hour), minute_(minute), second_(second), nanosecond_(nanosecond) {}

  // Field order gives the chronological order.
  std::uint8_t hour_ = 0;
  std::uint8_t minute_ = 0;
  std::uint8_t second_ = 0;
  std::uint32_t nanosecond_ = 0;
};

// The four components of a time of day in order, with their names and largest values, as the
// array forms of stored times list them.
struct TimeOfDayComponent {
  std::string_view name;
  std::uint32_t max;
};
inline constexpr std::array<TimeOfDayComponent, 4> kTimeOfDayComponents = {{
    {"hour", 23},
    {"minute", 59},
    {"second", 59},
    {"nanosecond", 999'999'999},
}};

// "HH:MM": two-digit hour and minute; seconds and fraction are not written.
std::string format_hh_mm(TimeOfDay time);
// Reads exactly "HH:MM" (five characters, hour 00-23, minute 00-59); seconds are zero.
std::expected<TimeOfDay, std::string> read_hh_mm(std::string_view text);

// "HH:MM:SS.f": the fraction is the nanoseconds as nine digits with trailing zeros removed,
// at least one digit (08:00:00.0, 08:00:00.25).
std::string format_time_with_fraction(TimeOfDay time);
// Reads "HH:MM:SS." and one or more digits, of which the first nine give the nanoseconds.
std::expected<TimeOfDay, std::string> read_time_with_fraction(std::string_view text);

// The fraction digits of a nanosecond count: nine digits, trailing zeros removed, never
// fewer than one ("0" for none).
std::string format_fraction(std::uint32_t nanosecond);

}  // namespace tessaryn::domain
