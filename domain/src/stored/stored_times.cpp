/*
 * Turns stored JSON into clock times and instants and back. Each public reader hands
 * read_text_or_array a text parser and, where an array form exists, an array reader. The array
 * readers share read_parts and check_part_count but differ in when they check ranges, and so in
 * which error is reported first. Ranges are checked before values are narrowed or passed to
 * from_hms, whose result the time readers dereference directly. The writers here produce text
 * only, so the array forms are accepted but not written.
 */
#include "domain/src/stored/stored_times.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "json/src/value_readers.hpp"

namespace tessaryn::domain {
namespace {

// A value stored as a text that `parse_text` reads, or (where `read_array` is given) as an
// array of its parts; any other kind is "invalid type: ..., expected {description}".
template <class T, class ParseText, class ReadArray>
json::Result<T> read_text_or_array(const json::Value& value, std::string_view description,
                                   ParseText parse_text, ReadArray read_array) {
  // Decided at compile time: when nullptr is passed, the call to read_array is never instantiated,
  // and an array falls through to the "invalid type" error like any other kind that is not a
  // string.
  if constexpr (!std::is_same_v<ReadArray, std::nullptr_t>) {
    if (value.kind() == json::Kind::array) return read_array(value);
  }
  if (value.kind() != json::Kind::string) {
    return std::unexpected(json::Error::invalid_type(value, description));
  }
  auto read = parse_text(value.as_string());
  if (!read) return std::unexpected(json::Error::custom(std::move(read.error()), value));
  return *read;
}

constexpr std::string_view kTimeDescription = "a `Time`";

// The names of a time's parts in the array forms, as "expected {name}" gives them.
constexpr std::array<std::string_view, 4> kTimeParts = {
    kTimeOfDayComponents[0].name, kTimeOfDayComponents[1].name, kTimeOfDayComponents[2].name,
    kTimeOfDayComponents[3].name};

// The leading parts of an array form in order, each read by `read_part(element, index)`; the
// first one missing is "expected {its name}". Surplus elements are left to check_part_count.
template <class Part, std::size_t N, class ReadPart>
json::Result<std::array<Part, N>> read_parts(const json::Value& array,
                                             const std::array<std::string_view, N>& names,
                                             ReadPart read_part) {
  const auto& elements = array.elements();
  std::array<Part, N> parts{};
  for (std::size_t i = 0; i < N; ++i) {
    // The length is tested one element at a time, so a bad element is reported before a later
    // missing one: with four names, an array of one unreadable element fails on that element,
    // while one good element fails with "expected " and the second name.
    if (i >= elements.size()) {
      return std::unexpected(json::Error::custom("expected " + std::string(names[i]), array));
    }
    auto part = read_part(elements[i], i);
    if (!part) return std::unexpected(std::move(part.error()));
    parts[i] = *part;
  }
  return parts;
}

// "invalid length" when the array form holds more than its `count` parts.
json::Result<void> check_part_count(const json::Value& array, std::size_t count) {
  // Arrays that are too short pass here because read_parts, which the callers run first, has
  // already refused them.
  if (array.elements().size() <= count) return {};
  return std::unexpected(json::Error::invalid_length(array.elements().size(),
                                                     json::elements_in_sequence(count), array));
}

// Each part range-checked as it is read, "u8" or "u32" naming its type.
json::Result<TimeOfDay> read_time_components(const json::Value& array) {
  // The range test sits inside the element reader, so the first bad part ends the read. An hour
  // that is too large followed by a string reports the hour here, where read_time_parts would
  // report the string.
  auto parts = read_parts<std::uint32_t>(
      array, kTimeParts,
      [](const json::Value& element, std::size_t i) -> json::Result<std::uint32_t> {
        auto part = json::read_integer<std::uint32_t>(element, i < 3 ? "u8" : "u32");
        if (part && *part > kTimeOfDayComponents[i].max) {
          return std::unexpected(json::Error::invalid_value(
              element, "a value in the range 0..=" + std::to_string(kTimeOfDayComponents[i].max)));
        }
        return part;
      });
  if (!parts) return std::unexpected(std::move(parts.error()));
  if (auto count = check_part_count(array, parts->size()); !count) {
    return std::unexpected(std::move(count.error()));
  }
  const auto& p = *parts;
  // The dereference relies on the range test above: no part exceeds its maximum by now.
  return *TimeOfDay::from_hms(p[0], p[1], p[2], p[3]);
}

// The parts of the array form, in order, with the error text of each missing one.
constexpr std::array<std::string_view, 9> kTimestampParts = {
    "year",       "ordinal",      "hour",           "minute",        "second",
    "nanosecond", "offset hours", "offset minutes", "offset seconds"};

json::Result<Timestamp> read_timestamp_parts(const json::Value& array) {
  // All nine parts are read as 64-bit integers and the count is checked before any range, so a
  // wrong type or length is reported ahead of an invalid date, time or offset.
  auto read = read_parts<std::int64_t>(
      array, kTimestampParts,
      [](const json::Value& element, std::size_t) { return json::read_i64(element); });
  if (!read) return std::unexpected(std::move(read.error()));
  if (auto count = check_part_count(array, read->size()); !count) {
    return std::unexpected(std::move(count.error()));
  }
  const auto& parts = *read;
  const auto in_range = [](std::int64_t v, std::int64_t low, std::int64_t high) {
    return v >= low && v <= high;
  };
  std::optional<CivilDate> date;
  // The range test must come before the casts, which would wrap large values: 4294967296 as an
  // hour would become 0 and pass. An ordinal of 366 passes in any year, and from_ordinal has the
  // last word; an empty result gives the same "invalid date".
  if (in_range(parts[0], CivilDate::kMinYear, CivilDate::kMaxYear) && in_range(parts[1], 1, 366)) {
    date = CivilDate::from_ordinal(static_cast<std::int32_t>(parts[0]),
                                   static_cast<std::uint32_t>(parts[1]));
  }
  if (!date) return std::unexpected(json::Error::custom("invalid date", array));
  std::optional<TimeOfDay> time;
  if (in_range(parts[2], 0, 23) && in_range(parts[3], 0, 59) && in_range(parts[4], 0, 59) &&
      in_range(parts[5], 0, 999'999'999)) {
    time = TimeOfDay::from_hms(
        static_cast<std::uint32_t>(parts[2]), static_cast<std::uint32_t>(parts[3]),
        static_cast<std::uint32_t>(parts[4]), static_cast<std::uint32_t>(parts[5]));
  }
  if (!time) return std::unexpected(json::Error::custom("invalid time", array));
  std::optional<std::int32_t> offset;
  // Hours, minutes and seconds may each be negative. Their combination is left to offset_from_hms,
  // whose refusal also ends as "invalid offset".
  if (in_range(parts[6], -23, 23) && in_range(parts[7], -59, 59) && in_range(parts[8], -59, 59)) {
    offset = Timestamp::offset_from_hms(static_cast<std::int32_t>(parts[6]),
                                        static_cast<std::int32_t>(parts[7]),
                                        static_cast<std::int32_t>(parts[8]));
  }
  if (!offset) return std::unexpected(json::Error::custom("invalid offset", array));
  auto timestamp = Timestamp::from_local(*date, *time, *offset);
  // Three valid pieces can still be refused when joined, and that too is reported as "invalid
  // date".
  if (!timestamp) return std::unexpected(json::Error::custom("invalid date", array));
  return *timestamp;
}

// The text form, step by step as the date-time library parses it: each component, literal
// and the fraction in turn, then nothing after it, then the leap second it parses but refuses.
std::expected<TimeOfDay, std::string> parse_time_text(std::string_view text) {
  // The cursor shared by the two lambdas below. Each moves it only on success, so the steps must
  // run in the order of the text.
  std::size_t at = 0;
  const auto component = [&](std::string_view name,
                             std::uint32_t max) -> std::expected<std::uint32_t, std::string> {
    const auto is_digit = [&](std::size_t i) {
      return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    // Exactly two digits are needed, and is_digit also checks the bounds, so a text that ends
    // early fails here instead of being read past its end. "7:05:00.0" fails on the hour because
    // its second character is a colon.
    if (!is_digit(at) || !is_digit(at + 1)) {
      return std::unexpected("the '" + std::string(name) + "' component could not be parsed");
    }
    const auto value = static_cast<std::uint32_t>((text[at] - '0') * 10 + (text[at + 1] - '0'));
    if (value > max) {
      return std::unexpected("the '" + std::string(name) + "' component could not be parsed");
    }
    at += 2;
    return value;
  };
  const auto literal = [&](char c) -> std::expected<void, std::string> {
    if (at >= text.size() || text[at] != c) {
      return std::unexpected(std::string("a character literal was not valid"));
    }
    ++at;
    return {};
  };
  auto hour = component("hour", 23);
  if (!hour) return std::unexpected(hour.error());
  if (auto colon = literal(':'); !colon) return std::unexpected(colon.error());
  auto minute = component("minute", 59);
  if (!minute) return std::unexpected(minute.error());
  if (auto colon = literal(':'); !colon) return std::unexpected(colon.error());
  // 60 is let through here and refused only after the rest has been read. "23:59:60.0" therefore
  // gives "second was not in range", "23:59:60.0x" complains of trailing characters, and 61 fails
  // at once as a component that could not be parsed.
  auto second = component("second", 60);
  if (!second) return std::unexpected(second.error());
  if (auto point = literal('.'); !point) return std::unexpected(point.error());
  std::uint32_t nanosecond = 0;
  std::size_t digits = 0;
  // Digits after the ninth are consumed but ignored, so the fraction is cut, not rounded:
  // .1234567899 gives 123456789. Stopping at nine also keeps the value within 32 bits.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    if (digits < 9) nanosecond = nanosecond * 10 + static_cast<std::uint32_t>(text[at] - '0');
  }
  if (digits == 0)
    return std::unexpected(std::string("the 'subsecond' component could not be parsed"));
  // Scales a short fraction up to nanoseconds: .5 leaves 5 after one digit, and eight more
  // multiplications make it 500000000. With nine or more digits the loop does not run.
  for (; digits < 9; ++digits) nanosecond *= 10;
  if (at != text.size()) {
    return std::unexpected(
        std::string("unexpected trailing characters; the end of input was expected"));
  }
  if (*second > 59) return std::unexpected(std::string("second was not in range"));
  // The component limits, the check on second 60 and the nine-digit cap leave every argument in
  // range, which the dereference needs.
  return *TimeOfDay::from_hms(*hour, *minute, *second, nanosecond);
}

// All parts read first, u8 or u32, then their ranges checked in order, then the length.
json::Result<TimeOfDay> read_time_parts(const json::Value& array) {
  auto parts = read_parts<std::uint32_t>(
      array, kTimeParts,
      [](const json::Value& element, std::size_t i) -> json::Result<std::uint32_t> {
        if (i < 3) return json::read_u8(element);
        return json::read_integer<std::uint32_t>(element, "u32");
      });
  if (!parts) return std::unexpected(std::move(parts.error()));
  // Runs only once all four parts have been read. An hour of 200 fits a u8 and is refused here,
  // while 300 already fails in read_u8.
  for (std::size_t i = 0; i < kTimeOfDayComponents.size(); ++i) {
    if ((*parts)[i] > kTimeOfDayComponents[i].max) {
      return std::unexpected(json::Error::custom(
          "invalid " + std::string(kTimeOfDayComponents[i].name) + ", expected an in-range value",
          array));
    }
  }
  if (auto count = check_part_count(array, parts->size()); !count) {
    return std::unexpected(std::move(count.error()));
  }
  const auto& p = *parts;
  return *TimeOfDay::from_hms(p[0], p[1], p[2], p[3]);
}

}  // namespace

json::Result<TimeOfDay> read_hh_mm_time(const json::Value& value) {
  // The nullptr means there is no array form: a school record's time is text or an error.
  return read_text_or_array<TimeOfDay>(value, "a time of day string HH:MM", read_hh_mm, nullptr);
}

void write_hh_mm_time(json::Writer& writer, const TimeOfDay& time) {
  writer.string(format_hh_mm(time));
}

void write_fractional_time(json::Writer& writer, const TimeOfDay& time) {
  writer.string(format_time_with_fraction(time));
}

json::Result<TimeOfDay> read_fractional_time(const json::Value& value) {
  return read_text_or_array<TimeOfDay>(value, kTimeDescription, read_time_with_fraction,
                                       read_time_components);
}

json::Result<TimeOfDay> read_event_time_of_day(const json::Value& value) {
  // Shares its description with read_fractional_time, but both its text parser and its array
  // reader report errors differently, so the two readers are not interchangeable.
  return read_text_or_array<TimeOfDay>(value, kTimeDescription, parse_time_text, read_time_parts);
}

json::Result<Timestamp> read_rfc3339_timestamp(const json::Value& value) {
  return read_text_or_array<Timestamp>(value, "an RFC3339-formatted `OffsetDateTime`", read_rfc3339,
                                       nullptr);
}

json::Result<void> check_rfc3339_writable(const Timestamp& time) {
  // Formats the instant only to learn whether that works, and drops the text. The error carries no
  // offset because the value does not come from a JSON text here.
  if (auto text = format_rfc3339(time); !text) {
    return std::unexpected(json::Error{.message = std::move(text.error())});
  }
  return {};
}

void write_checked_rfc3339(json::Writer& writer, const Timestamp& time) {
  writer.string(format_rfc3339(time).value_or(""));
}

json::Result<Timestamp> read_event_timestamp(const json::Value& value) {
  // Accepts the array form as well, although write_event_timestamp writes only text; an array that
  // is read and written again changes form.
  return read_text_or_array<Timestamp>(value, "an `OffsetDateTime`", read_event_time,
                                       read_timestamp_parts);
}

void write_event_timestamp(json::Writer& writer, const Timestamp& time) {
  writer.string(format_event_time(time));
}

}  // namespace tessaryn::domain
