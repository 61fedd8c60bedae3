#include "persistence/src/events/event_values.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "json/src/value_readers.hpp"

namespace tessaryn::persistence {
namespace {

constexpr std::string_view kTimestampDescription = "an `OffsetDateTime`";

// The parts of the array form, in order, with the error text of each missing one.
constexpr std::array<std::string_view, 9> kTimestampParts = {
    "year",       "ordinal",      "hour",           "minute",        "second",
    "nanosecond", "offset hours", "offset minutes", "offset seconds"};

json::Result<domain::Timestamp> read_timestamp_parts(const json::Value& array) {
  const auto& elements = array.elements();
  std::array<std::int64_t, kTimestampParts.size()> parts{};
  for (std::size_t i = 0; i < kTimestampParts.size(); ++i) {
    if (i >= elements.size()) {
      return std::unexpected(
          json::Error::custom("expected " + std::string(kTimestampParts[i]), array));
    }
    auto part = json::read_i64(elements[i]);
    if (!part) return std::unexpected(std::move(part.error()));
    parts[i] = *part;
  }
  if (elements.size() > kTimestampParts.size()) {
    return std::unexpected(json::Error::invalid_length(
        elements.size(), json::elements_in_sequence(kTimestampParts.size()), array));
  }
  const auto in_range = [](std::int64_t v, std::int64_t low, std::int64_t high) {
    return v >= low && v <= high;
  };
  std::optional<domain::CivilDate> date;
  if (in_range(parts[0], domain::CivilDate::kMinYear, domain::CivilDate::kMaxYear) &&
      in_range(parts[1], 1, 366)) {
    date = domain::CivilDate::from_ordinal(static_cast<std::int32_t>(parts[0]),
                                           static_cast<std::uint32_t>(parts[1]));
  }
  if (!date) return std::unexpected(json::Error::custom("invalid date", array));
  std::optional<domain::TimeOfDay> time;
  if (in_range(parts[2], 0, 23) && in_range(parts[3], 0, 59) && in_range(parts[4], 0, 59) &&
      in_range(parts[5], 0, 999'999'999)) {
    time = domain::TimeOfDay::from_hms(
        static_cast<std::uint32_t>(parts[2]), static_cast<std::uint32_t>(parts[3]),
        static_cast<std::uint32_t>(parts[4]), static_cast<std::uint32_t>(parts[5]));
  }
  if (!time) return std::unexpected(json::Error::custom("invalid time", array));
  std::optional<std::int32_t> offset;
  if (in_range(parts[6], -23, 23) && in_range(parts[7], -59, 59) && in_range(parts[8], -59, 59)) {
    offset = domain::Timestamp::offset_from_hms(static_cast<std::int32_t>(parts[6]),
                                                static_cast<std::int32_t>(parts[7]),
                                                static_cast<std::int32_t>(parts[8]));
  }
  if (!offset) return std::unexpected(json::Error::custom("invalid offset", array));
  auto timestamp = domain::Timestamp::from_local(*date, *time, *offset);
  if (!timestamp) return std::unexpected(json::Error::custom("invalid date", array));
  return *timestamp;
}

// The text form, step by step as the date-time library parses it: each component, literal
// and the fraction in turn, then nothing after it, then the leap second it parses but refuses.
std::expected<domain::TimeOfDay, std::string> parse_time_text(std::string_view text) {
  std::size_t at = 0;
  const auto component = [&](std::string_view name,
                             std::uint32_t max) -> std::expected<std::uint32_t, std::string> {
    const auto is_digit = [&](std::size_t i) {
      return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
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
  auto second = component("second", 60);
  if (!second) return std::unexpected(second.error());
  if (auto point = literal('.'); !point) return std::unexpected(point.error());
  std::uint32_t nanosecond = 0;
  std::size_t digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    if (digits < 9) nanosecond = nanosecond * 10 + static_cast<std::uint32_t>(text[at] - '0');
  }
  if (digits == 0)
    return std::unexpected(std::string("the 'subsecond' component could not be parsed"));
  for (; digits < 9; ++digits) nanosecond *= 10;
  if (at != text.size()) {
    return std::unexpected(
        std::string("unexpected trailing characters; the end of input was expected"));
  }
  if (*second > 59) return std::unexpected(std::string("second was not in range"));
  return *domain::TimeOfDay::from_hms(*hour, *minute, *second, nanosecond);
}

json::Result<domain::TimeOfDay> read_time_parts(const json::Value& array) {
  const auto& elements = array.elements();
  std::array<std::uint32_t, domain::kTimeOfDayComponents.size()> parts{};
  for (std::size_t i = 0; i < domain::kTimeOfDayComponents.size(); ++i) {
    if (i >= elements.size()) {
      return std::unexpected(json::Error::custom(
          "expected " + std::string(domain::kTimeOfDayComponents[i].name), array));
    }
    if (i < 3) {
      auto part = json::read_u8(elements[i]);
      if (!part) return std::unexpected(std::move(part.error()));
      parts[i] = *part;
    } else {
      auto part = json::read_integer<std::uint32_t>(elements[i], "u32");
      if (!part) return std::unexpected(std::move(part.error()));
      parts[i] = *part;
    }
  }
  for (std::size_t i = 0; i < domain::kTimeOfDayComponents.size(); ++i) {
    if (parts[i] > domain::kTimeOfDayComponents[i].max) {
      return std::unexpected(
          json::Error::custom("invalid " + std::string(domain::kTimeOfDayComponents[i].name) +
                                  ", expected an in-range value",
                              array));
    }
  }
  if (elements.size() > domain::kTimeOfDayComponents.size()) {
    return std::unexpected(json::Error::invalid_length(
        elements.size(), json::elements_in_sequence(domain::kTimeOfDayComponents.size()), array));
  }
  return *domain::TimeOfDay::from_hms(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

json::Result<domain::TimeOfDay> read_event_time_of_day(const json::Value& value) {
  if (value.kind() == json::Kind::array) return read_time_parts(value);
  if (value.kind() != json::Kind::string) {
    return std::unexpected(json::Error::invalid_type(value, "a `Time`"));
  }
  auto time = parse_time_text(value.as_string());
  if (!time) return std::unexpected(json::Error::custom(std::move(time.error()), value));
  return *time;
}

json::Result<domain::SubjectColor> read_color_content(const json::Value& value) {
  auto text = json::read_string(value);
  if (!text) return std::unexpected(std::move(text.error()));
  auto color = domain::parse_color(*text);
  if (!color) return std::unexpected(json::Error::custom(color.error().text(), value));
  return *color;
}

void write_color(json::Writer& writer, const domain::SubjectColor& color) {
  writer.string(domain::color_to_hex(color));
}

json::Result<domain::Timestamp> read_event_timestamp(const json::Value& value) {
  if (value.kind() == json::Kind::array) return read_timestamp_parts(value);
  if (value.kind() != json::Kind::string) {
    return std::unexpected(json::Error::invalid_type(value, kTimestampDescription));
  }
  auto time = domain::read_event_time(value.as_string());
  if (!time) return std::unexpected(json::Error::custom(std::move(time.error()), value));
  return *time;
}

void write_event_timestamp(json::Writer& writer, const domain::Timestamp& time) {
  writer.string(domain::format_event_time(time));
}

}  // namespace tessaryn::persistence
