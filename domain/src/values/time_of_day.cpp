/*
 * Builds, prints and reads clock times. Field values enter a TimeOfDay through from_hms, the one
 * place that checks their ranges. Each reader first walks the whole text with a FieldCursor and
 * checks the layout, and only then hands the numbers to from_hms, so a malformed text and an
 * impossible time get different messages.
 */
#include "domain/src/values/time_of_day.hpp"

#include "domain/src/values/decimal_fields.hpp"

namespace tessaryn::domain {

std::optional<TimeOfDay> TimeOfDay::from_hms(std::uint32_t hour, std::uint32_t minute,
                                             std::uint32_t second, std::uint32_t nanosecond) {
  // The ranges are checked before the narrowing casts; cast first, an hour of 256 would become 0
  // and pass.
  if (hour > 23 || minute > 59 || second > 59 || nanosecond > 999'999'999) return std::nullopt;
  return TimeOfDay(static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                   static_cast<std::uint8_t>(second), nanosecond);
}

std::int64_t TimeOfDay::nanoseconds_since_midnight() const {
  const std::int64_t seconds = (hour_ * 60 + minute_) * 60 + second_;
  return seconds * 1'000'000'000 + nanosecond_;
}

std::string format_hh_mm(TimeOfDay time) {
  std::string text;
  append_two_digits(text, time.hour());
  text.push_back(':');
  append_two_digits(text, time.minute());
  return text;
}

std::expected<TimeOfDay, std::string> read_hh_mm(std::string_view text) {
  FieldCursor cursor(text);
  const auto hour = cursor.digits(2);
  const bool colon = cursor.literal(':');
  const auto minute = cursor.digits(2);
  // The parts are tested together after the last read. at_end refuses trailing text, so "08:00:00"
  // fails here, while "24:00" has the right layout and fails in from_hms below.
  if (!hour || !colon || !minute || !cursor.at_end()) {
    return std::unexpected("invalid time of day `" + std::string(text) + "`, expected HH:MM");
  }
  const auto time = TimeOfDay::from_hms(*hour, *minute);
  if (!time) {
    return std::unexpected("time of day `" + std::string(text) + "` is out of range");
  }
  return *time;
}

std::string format_fraction(std::uint32_t nanosecond) {
  std::string digits;
  // Padding comes before trimming because leading zeros carry the place value: 5000000 becomes
  // "005000000", then "005". The size test in the loop keeps one digit, so 0 ends as "0".
  append_padded(digits, nanosecond, 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

std::string format_time_with_fraction(TimeOfDay time) {
  std::string text = format_hh_mm(time);
  text.push_back(':');
  append_two_digits(text, time.second());
  text.push_back('.');
  text += format_fraction(time.nanosecond());
  return text;
}

std::expected<TimeOfDay, std::string> read_time_with_fraction(std::string_view text) {
  FieldCursor cursor(text);
  const auto hour = cursor.digits(2);
  const bool colon1 = cursor.literal(':');
  const auto minute = cursor.digits(2);
  const bool colon2 = cursor.literal(':');
  const auto second = cursor.digits(2);
  const bool point = cursor.literal('.');
  const auto nanosecond = cursor.fraction();
  if (!hour || !colon1 || !minute || !colon2 || !second || !point || !nanosecond ||
      !cursor.at_end()) {
    return std::unexpected("invalid time of day `" + std::string(text) +
                           "`, expected HH:MM:SS and a fraction");
  }
  const auto time = TimeOfDay::from_hms(*hour, *minute, *second, *nanosecond);
  if (!time) {
    return std::unexpected("time of day `" + std::string(text) + "` is out of range");
  }
  return *time;
}

}  // namespace tessaryn::domain
