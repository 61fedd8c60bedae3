/*
 * Reads and writes ids as single strings, as arrays and as the keys of a count map. The array
 * functions apply the single-id functions to the elements, so the text form is the same in both.
 * The map handles its keys itself, because they are plain text rather than JSON values, and its
 * reader stops at the first bad key or count.
 */
#include "domain/src/stored/stored_ids.hpp"

#include <string>
#include <utility>

#include "json/src/value_readers.hpp"
#include "json/src/value_writers.hpp"

namespace tessaryn::domain {

json::Result<EntityId> read_entity_id(const json::Value& value) {
  if (value.kind() != json::Kind::string) {
    return std::unexpected(json::Error::invalid_type(value, "a formatted UUID string"));
  }
  auto id = EntityId::parse(value.as_string());
  if (!id) return std::unexpected(json::Error::custom(std::move(id.error()), value));
  return *id;
}

void write_entity_id(json::Writer& writer, const EntityId& id) { writer.string(id.to_string()); }

json::Result<std::vector<EntityId>> read_entity_ids(const json::Value& value,
                                                    const json::Context& context) {
  return json::list_of(read_entity_id)(value, context);
}

void write_entity_ids(json::Writer& writer, const std::vector<EntityId>& ids) {
  json::list_writer(write_entity_id)(writer, ids);
}

json::Result<IdCountMap> read_id_count_map(const json::Value& value, const json::Context& context) {
  auto members = json::read_members(value, context);
  if (!members) return std::unexpected(std::move(members.error()));
  IdCountMap counts;
  for (const json::Member* member : *members) {
    auto id = EntityId::parse(member->key);
    if (!id) {
      // A key has no JSON value to take the error's position from, so the key's end offset is
      // used, or none when that offset is unknown.
      std::optional<std::size_t> at;
      if (member->key_end != json::Value::kNoOffset) at = member->key_end;
      return std::unexpected(json::Error{.message = std::move(id.error()), .offset = at});
    }
    auto count = json::read_i32(member->value);
    if (!count) return std::unexpected(std::move(count.error()));
    // Keys are compared as parsed ids, so two spellings of one UUID meet in one entry and the
    // later count wins; a plain insert would keep the first.
    counts.insert_or_assign(*id, *count);
  }
  return counts;
}

void write_id_count_map(json::Writer& writer, const IdCountMap& counts) {
  writer.begin_object();
  for (const auto& [id, count] : counts) writer.key(id.to_string()).integer(count);
  writer.end_object();
}

}  // namespace tessaryn::domain
