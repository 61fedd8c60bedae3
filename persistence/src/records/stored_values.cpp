/*
 * Converts buffered JSON values to ids, times, texts and counts and back, handing any failure to
 * the caller as a json::Error. The optional and list readers wrap the single-value readers, and
 * the id list writer repeats the single id writer, so a change to how one id is stored reaches
 * them too. The id-to-count map stands apart: its ids are object keys, so they go through parse
 * and to_string directly.
 */
#include "persistence/src/records/stored_values.hpp"

#include "json/src/context.hpp"
#include "roster/src/values/stored_values.hpp"

namespace tessaryn::persistence {

json::Result<domain::EntityId> read_json_uuid(const json::Value& value) {
  return roster::read_entity_id(value);
}

json::Result<std::optional<domain::EntityId>> read_json_optional_uuid(const json::Value& value) {
  return json::optional_of(read_json_uuid)(value, json::Context::stored());
}

json::Result<std::optional<std::string>> read_json_optional_string(const json::Value& value) {
  return json::optional_of(json::read_string)(value, json::Context::stored());
}

json::Result<std::optional<std::uint64_t>> read_json_optional_u64(const json::Value& value) {
  // Null gives an empty optional while 0 gives a present zero, so callers must test for presence,
  // not for the number.
  return json::optional_of(json::read_u64)(value, json::Context::stored());
}

json::Result<domain::TimeOfDay> read_json_time_of_day(const json::Value& value) {
  // Other kinds are turned away before as_string is called. A string such as "24:00" passes this
  // check and fails in read_hh_mm instead, as a custom error.
  if (value.kind() != json::Kind::string) {
    return std::unexpected(json::Error::invalid_type(value, "a time of day string HH:MM"));
  }
  auto time = domain::read_hh_mm(value.as_string());
  if (!time) return std::unexpected(json::Error::custom(std::move(time.error()), value));
  return *time;
}

json::Result<std::vector<domain::EntityId>> read_json_uuid_list(const json::Value& value) {
  return json::list_of(read_json_uuid)(value, json::Context::stored());
}

json::Result<IdCountMap> read_json_id_count_map(const json::Value& value,
                                                const json::Context& context) {
  auto members = json::read_members(value, context);
  if (!members) return std::unexpected(std::move(members.error()));
  IdCountMap counts;
  for (const json::Member* member : *members) {
    auto id = domain::EntityId::parse(member->key);
    if (!id) {
      // The error points at the end of the key, or at no place when the key's offset is unknown.
      std::optional<std::size_t> at;
      if (member->key_end != json::Value::kNoOffset) at = member->key_end;
      return std::unexpected(json::Error{.message = std::move(id.error()), .offset = at});
    }
    auto count = json::read_i32(member->value);
    if (!count) return std::unexpected(std::move(count.error()));
    // Keys meet as parsed ids, not as text: one id spelled in upper and then lower case hex, with
    // counts 2 and 3, leaves a single entry of 3.
    counts.insert_or_assign(*id, *count);
  }
  return counts;
}

json::Result<void> expect_json_null(const json::Value& value) {
  if (value.is_null()) return {};
  return std::unexpected(json::Error::invalid_type(value, "unit"));
}

void write_json_uuid(json::Writer& writer, const domain::EntityId& id) {
  roster::write_entity_id(writer, id);
}

void write_json_time_of_day(json::Writer& writer, const domain::TimeOfDay& time) {
  writer.string(domain::format_hh_mm(time));
}

void write_json_uuid_list(json::Writer& writer, const std::vector<domain::EntityId>& ids) {
  writer.begin_array();
  for (const domain::EntityId& id : ids) write_json_uuid(writer, id);
  writer.end_array();
}

void write_json_id_count_map(json::Writer& writer, const IdCountMap& counts) {
  writer.begin_object();
  // The map iterates in id order, so equal maps give the same text whatever order they were filled
  // in.
  for (const auto& [id, count] : counts) writer.key(id.to_string()).integer(count);
  writer.end_object();
}

}  // namespace tessaryn::persistence
