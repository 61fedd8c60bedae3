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

}  // namespace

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
