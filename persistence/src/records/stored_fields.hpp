#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "json/src/record_table.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::persistence {

// Record-table fields whose member type has no `write_json_value` of its own (ids, times of
// day, id lists, id maps): json::defaulted and json::optional look one up even when given a
// writer, so these build the field from json::required, which uses only the writer given.

template <class T, class M, class R, class W>
json::Field<T> defaulted_field(std::string key, M T::*member, R reader,
                               std::type_identity_t<M> default_value, W writer) {
  json::Field<T> field =
      json::required(std::move(key), member, std::move(reader), std::move(writer));
  field.presence = json::Presence::defaulted;
  field.apply_default = [member, default_value = std::move(default_value)](T& record) {
    record.*member = default_value;
  };
  return field;
}

// Absent or null gives none; none is written as null.
template <class T, class M, class R, class W>
json::Field<T> optional_field(std::string key, std::optional<M> T::*member, R reader, W writer) {
  json::Field<T> field = json::required(
      std::move(key), member, json::optional_of(std::move(reader)),
      [writer = std::move(writer)](json::Writer& out, const std::optional<M>& value) {
        if (value) {
          writer(out, *value);
        } else {
          out.null();
        }
      });
  field.presence = json::Presence::optional;
  field.apply_default = [member](T& record) { record.*member = std::nullopt; };
  return field;
}

}  // namespace tessaryn::persistence
