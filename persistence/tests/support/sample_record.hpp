/*
 * Pairs a small record with the table that maps its members to JSON fields, so the reading and
 * writing conventions can be tried without a real stored type. The table reaches the members
 * through member pointers, so a member added to the record needs its own entry there.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::persistence::testing {

// A record holding one member of each kind, read and written by the conventions.
struct Sample {
  domain::EntityId id;
  // Empty when there is no room, unlike the lists below, which have an empty value of their own.
  std::optional<domain::EntityId> room;
  std::string name;
  std::optional<std::string> note;
  domain::TimeOfDay start;
  std::vector<domain::EntityId> members;
  domain::IdCountMap counts;
};

// The table is built on the first call and shared by all later ones, so the returned reference
// stays valid until the program ends. Each entry names its own reader, and the ids, times and
// containers name a matching writer as well; change such a pair together, or a written record may
// no longer read back.
inline const json::RecordTable<Sample>& sample_table() {
  static const json::RecordTable<Sample> table(
      "Sample",
      {
          json::required("id", &Sample::id, domain::read_entity_id, domain::write_entity_id),
          json::optional("room", &Sample::room, domain::read_entity_id, domain::write_entity_id),
          json::required("name", &Sample::name, json::read_string),
          json::optional("note", &Sample::note, json::read_string),
          json::required("start", &Sample::start, domain::read_hh_mm_time,
                         domain::write_hh_mm_time),
          json::defaulted("members", &Sample::members, domain::read_entity_ids, {},
                          domain::write_entity_ids),
          json::defaulted("counts", &Sample::counts, domain::read_id_count_map, {},
                          domain::write_id_count_map),
      });
  return table;
}

}  // namespace tessaryn::persistence::testing
