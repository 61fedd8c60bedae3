#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "domain/src/values/entity_id.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/value_writers.hpp"

namespace tessaryn::persistence {

// The field kinds that recur across the stored school records.

template <class T>
json::Field<T> id_field(std::string key, domain::EntityId T::*member) {
  return json::required(std::move(key), member, domain::read_entity_id, domain::write_entity_id);
}

// Absent or null: none.
template <class T>
json::Field<T> optional_id_field(std::string key, std::optional<domain::EntityId> T::*member) {
  return json::optional(std::move(key), member, domain::read_entity_id, domain::write_entity_id);
}

// Absent: the empty list.
template <class T>
json::Field<T> id_list_field(std::string key, std::vector<domain::EntityId> T::*member) {
  return json::defaulted(std::move(key), member, domain::read_entity_ids, {},
                         domain::write_entity_ids);
}

// A value read and written by one table (a record table, a tagged record or a fixed choice).
template <class T, class M, class Table>
json::Field<T> required_record_field(std::string key, M T::*member, const Table& table) {
  return json::required(std::move(key), member, table, json::writer_of(table));
}

// Absent: `default_value`.
template <class T, class M, class Table>
json::Field<T> defaulted_record_field(std::string key, M T::*member, const Table& table,
                                      std::type_identity_t<M> default_value) {
  return json::defaulted(std::move(key), member, table, std::move(default_value),
                         json::writer_of(table));
}

// A list whose every element one table reads and writes.
template <class T, class E, class Table>
json::Field<T> required_list_field(std::string key, std::vector<E> T::*member, const Table& table) {
  return json::required(std::move(key), member, json::list_of(table),
                        json::list_writer(json::writer_of(table)));
}

// Absent: the empty list.
template <class T, class E, class Table>
json::Field<T> defaulted_list_field(std::string key, std::vector<E> T::*member,
                                    const Table& table) {
  return json::defaulted(std::move(key), member, json::list_of(table), {},
                         json::list_writer(json::writer_of(table)));
}

}  // namespace tessaryn::persistence
