/*
 * Describes the JSON forms of simultaneous and follows groups, with their members nested through
 * the tagged member records. Both tables are static and built on the first call.
 */
#include "persistence/src/records/group_records.hpp"

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/group_member_records.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::SimultaneousGroupMemento>& simultaneous_group_record() {
  using R = domain::SimultaneousGroupMemento;
  // A group with only an id and a name is accepted and has an empty member list.
  static const json::RecordTable<R> table(
      "SimultaneousGroupMemento",
      {
          id_field("id", &R::id),
          json::required("name", &R::name, json::read_string),
          defaulted_list_field("members", &R::members, simultaneous_member_record()),
      });
  return table;
}

const json::RecordTable<domain::FollowsGroupMemento>& follows_group_record() {
  using R = domain::FollowsGroupMemento;
  // The same two members are not enough here: a follows group orders one member against another,
  // so both sides must be present. They share one member table, so an error names
  // FollowsMemberMemento for either side.
  static const json::RecordTable<R> table(
      "FollowsGroupMemento",
      {
          id_field("id", &R::id),
          json::required("name", &R::name, json::read_string),
          required_record_field("before", &R::before, follows_member_record()),
          required_record_field("after", &R::after, follows_member_record()),
          json::defaulted("allowBreak", &R::allow_break, json::read_bool, false),
      });
  return table;
}

}  // namespace tessaryn::persistence
