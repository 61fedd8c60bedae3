#pragma once

#include <vector>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/error.hpp"
#include "json/src/unit_enum.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

// Readers and writers of the shared value types as the roster records store them.
namespace tessaryn::roster {

// An id: a string in one of the UUID text forms; written hyphenated in lower case.
// Else "invalid type: ..., expected a formatted UUID string" or "UUID parsing failed: ...".
json::Result<domain::EntityId> read_entity_id(const json::Value& value);
void write_entity_id(json::Writer& writer, const domain::EntityId& id);

json::Result<std::vector<domain::EntityId>> read_entity_ids(const json::Value& value,
                                                            const json::Context& context);
void write_entity_ids(json::Writer& writer, const std::vector<domain::EntityId>& ids);

// A clock time: the text "HH:MM:SS.f" (one or more fraction digits, the first nine counted),
// or an array of four integers (hour, minute, second, nanosecond). Written as the text, the
// fraction without trailing zeros but at least one digit.
json::Result<domain::TimeOfDay> read_time_of_day(const json::Value& value);
void write_time_of_day(json::Writer& writer, domain::TimeOfDay time);

// An instant as RFC 3339 text, with any offset; the value keeps the offset.
json::Result<domain::Timestamp> read_rfc3339_timestamp(const json::Value& value);
// The writer cannot refuse a value on its own: a record writer first checks that its instants
// have a text form (year 0 to 9999, offset in whole minutes below a day), then writes them.
json::Result<void> check_rfc3339_writable(const domain::Timestamp& time);
void write_checked_rfc3339(json::Writer& writer, const domain::Timestamp& time);

const json::UnitEnum<domain::DayOfWeek>& day_of_week_names();
const json::UnitEnum<domain::SlotKind>& slot_kind_names();
void write_day_of_week(json::Writer& writer, domain::DayOfWeek day);
void write_slot_kind(json::Writer& writer, domain::SlotKind kind);

}  // namespace tessaryn::roster
