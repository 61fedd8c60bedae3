#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "json/src/record_table.hpp"
#include "persistence/src/records/stored_values.hpp"

namespace tessaryn::persistence::testing {

// A record holding one member of each kind, read and written by the conventions.
struct Sample {
  domain::EntityId id;
  std::optional<domain::EntityId> room;
  std::string name;
  std::optional<std::string> note;
  domain::TimeOfDay start;
  std::vector<domain::EntityId> members;
  IdCountMap counts;
};

inline const json::RecordTable<Sample>& sample_table() {
  static const json::RecordTable<Sample> table(
      "Sample",
      {
          json::required("id", &Sample::id, read_json_uuid, write_json_uuid),
          json::optional("room", &Sample::room, read_json_uuid, write_json_uuid),
          json::required("name", &Sample::name, read_json_string),
          json::optional("note", &Sample::note, read_json_string),
          json::required("start", &Sample::start, read_json_time_of_day, write_json_time_of_day),
          json::defaulted("members", &Sample::members, read_json_uuid_list, {},
                          write_json_uuid_list),
          json::defaulted("counts", &Sample::counts, read_json_id_count_map, {},
                          write_json_id_count_map),
      });
  return table;
}

}  // namespace tessaryn::persistence::testing
