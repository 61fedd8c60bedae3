#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::persistence {

// A map from id to count (a teacher's on-call slots per turn), iterated in id order.
using IdCountMap = std::map<domain::EntityId, std::int32_t>;

// The value readers of the stored school records. Each reads one buffered value.

// A JSON string holding a UUID in any of its four text forms, hex digits in either case.
// Else "invalid type: ..., expected a formatted UUID string" or "UUID parsing failed: ...".
json::Result<domain::EntityId> read_json_uuid(const json::Value& value);
// Null (none) or an id.
json::Result<std::optional<domain::EntityId>> read_json_optional_uuid(const json::Value& value);
inline json::Result<std::string> read_json_string(const json::Value& value) {
  return json::read_string(value);
}
// Null (none) or a text.
json::Result<std::optional<std::string>> read_json_optional_string(const json::Value& value);
inline json::Result<bool> read_json_bool(const json::Value& value) {
  return json::read_bool(value);
}
inline json::Result<std::int32_t> read_json_i32(const json::Value& value) {
  return json::read_i32(value);
}
inline json::Result<std::uint32_t> read_json_u32(const json::Value& value) {
  return json::read_u32(value);
}
// An unsigned 64-bit integer written as digits alone. A negative integer is "invalid value";
// a fraction, an exponent, minus zero or a number above the u64 range (all floating) and every
// non-number are "invalid type".
inline json::Result<std::uint64_t> read_json_u64(const json::Value& value) {
  return json::read_u64(value);
}
// Null (none) or an unsigned 64-bit integer.
json::Result<std::optional<std::uint64_t>> read_json_optional_u64(const json::Value& value);
inline json::Result<double> read_json_f64(const json::Value& value) {
  return json::read_f64(value);
}
// Exactly "HH:MM": two-digit hour 00-23, colon, two-digit minute 00-59.
json::Result<domain::TimeOfDay> read_json_time_of_day(const json::Value& value);
// A JSON array of ids; order and repeats kept.
json::Result<std::vector<domain::EntityId>> read_json_uuid_list(const json::Value& value);
// A JSON object whose keys are ids in any accepted form and whose values are signed 32-bit
// integers; a repeated id takes its later value.
json::Result<IdCountMap> read_json_id_count_map(const json::Value& value,
                                                const json::Context& context);
// The null that stands for "no content" (a fixed choice given as {"Name": null}).
json::Result<void> expect_json_null(const json::Value& value);

// The writers of the same kinds, for the record tables.
void write_json_uuid(json::Writer& writer, const domain::EntityId& id);
void write_json_time_of_day(json::Writer& writer, const domain::TimeOfDay& time);
void write_json_uuid_list(json::Writer& writer, const std::vector<domain::EntityId>& ids);
// Entries in ascending id order; {} when empty.
void write_json_id_count_map(json::Writer& writer, const IdCountMap& counts);

}  // namespace tessaryn::persistence
