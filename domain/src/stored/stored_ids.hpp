#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

// The stored forms of ids, wherever a stored file or payload carries them.
namespace tessaryn::domain {

// A map from id to count (a teacher's on-call slots per turn), iterated in id order.
using IdCountMap = std::map<EntityId, std::int32_t>;

// A string holding a UUID in any of its four text forms, hex digits in either case; written
// hyphenated in lower case. Else "invalid type: ..., expected a formatted UUID string" or
// "UUID parsing failed: ...".
json::Result<EntityId> read_entity_id(const json::Value& value);
void write_entity_id(json::Writer& writer, const EntityId& id);

// An array of ids; order and repeats kept.
json::Result<std::vector<EntityId>> read_entity_ids(const json::Value& value,
                                                    const json::Context& context);
void write_entity_ids(json::Writer& writer, const std::vector<EntityId>& ids);

// An object whose keys are ids in any accepted form and whose values are signed 32-bit
// integers; a repeated id takes its later value. Written in ascending id order, {} when empty.
json::Result<IdCountMap> read_id_count_map(const json::Value& value, const json::Context& context);
void write_id_count_map(json::Writer& writer, const IdCountMap& counts);

}  // namespace tessaryn::domain
