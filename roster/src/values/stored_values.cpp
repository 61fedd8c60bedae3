/*
 * Converts ids, clock times, instants and two enums between JSON values and domain types. The
 * readers test the kind of the JSON value first, then let the domain parser judge the text, and
 * return either the value or an error tied to the offending JSON value. The writers return nothing
 * and so cannot report a failure, which is why instants have a separate check to be run before
 * writing.
 */
#include "roster/src/values/stored_values.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/src/value_readers.hpp"
#include "json/src/value_writers.hpp"

namespace tessaryn::roster {

json::Result<domain::EntityId> read_entity_id(const json::Value& value) {
  if (value.kind() != json::Kind::string) {
    return std::unexpected(json::Error::invalid_type(value, "a formatted UUID string"));
  }
  // The parser's own message is kept and joined to the JSON value it came from, whereas a value
  // that is not a string gets the type error above.
  auto id = domain::EntityId::parse(value.as_string());
  if (!id) return std::unexpected(json::Error::custom(std::move(id.error()), value));
  return *id;
}

void write_entity_id(json::Writer& writer, const domain::EntityId& id) {
  writer.string(id.to_string());
}

json::Result<std::vector<domain::EntityId>> read_entity_ids(const json::Value& value,
                                                            const json::Context& context) {
  // The list reader holds no per-call state of ours, so one instance is built on the first call
  // and reused.
  static const auto reader = json::list_of(read_entity_id);
  return reader(value, context);
}

void write_entity_ids(json::Writer& writer, const std::vector<domain::EntityId>& ids) {
  json::list_writer(write_entity_id)(writer, ids);
}

namespace {

// Reads the parts in the order of kTimeOfDayComponents and stops at the first bad one. For [8,0]
// the loop fails at index 2 and names the third component; for [8,0,0,0,1] all four parts pass and
// only then is the length of 5 refused.
json::Result<domain::TimeOfDay> read_time_components(const json::Value& array) {
  const auto& elements = array.elements();
  std::array<std::uint32_t, 4> parts{};
  for (std::size_t i = 0; i < domain::kTimeOfDayComponents.size(); ++i) {
    const domain::TimeOfDayComponent& component = domain::kTimeOfDayComponents[i];
    if (i >= elements.size()) {
      return std::unexpected(json::Error::custom("expected " + std::string(component.name), array));
    }
    // All parts are read as 32-bit integers; "u8" or "u32" is only the type name passed along for
    // the reader. The real range comes from component.max below, which gives its own message.
    auto part = json::read_integer<std::uint32_t>(elements[i], i < 3 ? "u8" : "u32");
    if (!part) return std::unexpected(std::move(part.error()));
    if (*part > component.max) {
      return std::unexpected(json::Error::invalid_value(
          elements[i], "a value in the range 0..=" + std::to_string(component.max)));
    }
    parts[i] = *part;
  }
  if (elements.size() > domain::kTimeOfDayComponents.size()) {
    return std::unexpected(json::Error::invalid_length(
        elements.size(), json::elements_in_sequence(domain::kTimeOfDayComponents.size()), array));
  }
  // Dereferenced without a test, which relies on from_hms accepting whatever is within the maxima
  // checked above. Raising a maximum in kTimeOfDayComponents means from_hms has to accept the
  // wider range too.
  return *domain::TimeOfDay::from_hms(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

json::Result<domain::TimeOfDay> read_time_of_day(const json::Value& value) {
  // The array form goes first, so the type error below covers just the kinds that are neither
  // array nor string.
  if (value.kind() == json::Kind::array) return read_time_components(value);
  if (value.kind() != json::Kind::string) {
    return std::unexpected(json::Error::invalid_type(value, "a `Time`"));
  }
  auto time = domain::read_time_with_fraction(value.as_string());
  if (!time) return std::unexpected(json::Error::custom(std::move(time.error()), value));
  return *time;
}

void write_time_of_day(json::Writer& writer, domain::TimeOfDay time) {
  writer.string(domain::format_time_with_fraction(time));
}

json::Result<domain::Timestamp> read_rfc3339_timestamp(const json::Value& value) {
  if (value.kind() != json::Kind::string) {
    return std::unexpected(
        json::Error::invalid_type(value, "an RFC3339-formatted `OffsetDateTime`"));
  }
  auto time = domain::read_rfc3339(value.as_string());
  if (!time) return std::unexpected(json::Error::custom(std::move(time.error()), value));
  return *time;
}

json::Result<void> check_rfc3339_writable(const domain::Timestamp& time) {
  // The text is formatted and dropped; only the failure matters. Using the same function as the
  // writer keeps the check and the writing in agreement about which instants have a text form.
  if (auto text = domain::format_rfc3339(time); !text) {
    return std::unexpected(json::Error{.message = std::move(text.error())});
  }
  return {};
}

void write_checked_rfc3339(json::Writer& writer, const domain::Timestamp& time) {
  // An instant without a text form would come out as an empty string here, so
  // check_rfc3339_writable has to succeed on the same value first.
  writer.string(domain::format_rfc3339(time).value_or(""));
}

const json::UnitEnum<domain::DayOfWeek>& day_of_week_names() {
  // Built once on the first call; write_day_of_week takes its names from this same table.
  static const auto table = json::UnitEnum<domain::DayOfWeek>::indexed(domain::kDayOfWeekNames);
  return table;
}

const json::UnitEnum<domain::SlotKind>& slot_kind_names() {
  static const auto table = json::UnitEnum<domain::SlotKind>::indexed(domain::kSlotKindNames);
  return table;
}

void write_day_of_week(json::Writer& writer, domain::DayOfWeek day) {
  day_of_week_names().write(writer, day);
}

void write_slot_kind(json::Writer& writer, domain::SlotKind kind) {
  slot_kind_names().write(writer, kind);
}

}  // namespace tessaryn::roster
