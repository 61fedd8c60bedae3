#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::json {

// The writers that record tables use when a field names none: found by argument-dependent
// lookup, so a type of another namespace takes part by declaring
// `void write_json_value(json::Writer&, const T&)` next to it.
inline void write_json_value(Writer& writer, std::string_view text) { writer.string(text); }
inline void write_json_value(Writer& writer, const std::string& text) { writer.string(text); }
inline void write_json_value(Writer& writer, bool value) { writer.boolean(value); }
inline void write_json_value(Writer& writer, double value) { writer.number(value); }
inline void write_json_value(Writer& writer, const Value& value) { writer.value(value); }

template <std::integral I>
requires(!std::same_as<I, bool>) void write_json_value(Writer& writer, I value) {
  if constexpr (std::is_signed_v<I>) {
    writer.integer(value);
  } else {
    writer.unsigned_integer(value);
  }
}

template <class T>
void write_json_value(Writer& writer, const std::optional<T>& value);
template <class T>
void write_json_value(Writer& writer, const std::vector<T>& list);

// An absent optional value is written as null.
template <class T>
void write_json_value(Writer& writer, const std::optional<T>& value) {
  if (!value) {
    writer.null();
  } else {
    write_json_value(writer, *value);
  }
}

template <class T>
void write_json_value(Writer& writer, const std::vector<T>& list) {
  writer.begin_array();
  for (const T& element : list) write_json_value(writer, element);
  writer.end_array();
}

// A field writer that writes with `table.write(writer, value)`: a record table, a tagged
// union or a unit enum (copied into the writer).
template <class Table>
auto writer_of(Table table) {
  return
      [table = std::move(table)](Writer& writer, const auto& value) { table.write(writer, value); };
}

// A field writer of a list: a JSON array of the elements in order, each written by `element`.
template <class W>
auto list_writer(W element) {
  return [element = std::move(element)](Writer& writer, const auto& list) {
    writer.begin_array();
    for (const auto& item : list) element(writer, item);
    writer.end_array();
  };
}

}  // namespace tessaryn::json
