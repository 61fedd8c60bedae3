#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/key_order.hpp"
#include "json/src/value.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/value_writers.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::json {

enum class Presence {
  // Absent: "missing field `key`" (object form) or "invalid length" (array form).
  required,
  // Absent: the field takes its default.
  defaulted,
  // Absent or null: none.
  optional,
};

// One member of a record: its key, whether it must be present, and how its value is read
// into the record and written from it. Made by `required`, `defaulted` and `optional`.
template <class T>
struct Field {
  std::string key = {};
  Presence presence = Presence::required;
  std::function<Result<void>(const Value&, const Context&, T&)> read = {};
  std::function<void(T&)> apply_default = {};
  std::function<void(Writer&, const T&)> write = {};
};

namespace detail {

template <class T, class M, class R>
std::function<Result<void>(const Value&, const Context&, T&)> assign_from(M T::*member, R reader) {
  return [member, reader = std::move(reader)](const Value& value, const Context& context,
                                              T& record) -> Result<void> {
    auto read = read_with(reader, value, context);
    if (!read) return std::unexpected(std::move(read.error()));
    record.*member = std::move(*read);
    return {};
  };
}

template <class T, class M, class W>
std::function<void(Writer&, const T&)> member_writer(M T::*member, W write) {
  return [member, write = std::move(write)](Writer& writer, const T& record) {
    write(writer, record.*member);
  };
}

// The writer of a field that names none: the `write_json_value` found for the member's type,
// looked up only when such a field is made.
struct JsonValueWriter {
  template <class M>
  void operator()(Writer& writer, const M& value) const {
    write_json_value(writer, value);
  }
};

}  // namespace detail

// A member that must be present. `reader` reads its value; `writer(Writer&, const M&)`
// writes it (by default the `write_json_value` found for M).
template <class T, class M, class R, class W>
Field<T> required(std::string key, M T::*member, R reader, W writer) {
  return Field<T>{.key = std::move(key),
                  .presence = Presence::required,
                  .read = detail::assign_from(member, std::move(reader)),
                  .write = detail::member_writer(member, std::move(writer))};
}
template <class T, class M, class R>
Field<T> required(std::string key, M T::*member, R reader) {
  return required(std::move(key), member, std::move(reader), detail::JsonValueWriter{});
}

// A member that takes `default_value` when absent. A present null goes to the reader, which
// refuses it unless it reads null itself.
template <class T, class M, class R, class W>
Field<T> defaulted(std::string key, M T::*member, R reader, std::type_identity_t<M> default_value,
                   W writer) {
  return Field<T>{.key = std::move(key),
                  .presence = Presence::defaulted,
                  .read = detail::assign_from(member, std::move(reader)),
                  .apply_default = [member, default_value = std::move(default_value)](
                                       T& record) { record.*member = default_value; },
                  .write = detail::member_writer(member, std::move(writer))};
}
template <class T, class M, class R>
Field<T> defaulted(std::string key, M T::*member, R reader, std::type_identity_t<M> default_value) {
  return defaulted(std::move(key), member, std::move(reader), std::move(default_value),
                   detail::JsonValueWriter{});
}

// A member that may be absent or null, both giving none; `reader` reads a present value and
// `writer(Writer&, const M&)` writes one (by default the `write_json_value` found for M).
// Written as null when none.
template <class T, class M, class R, class W>
Field<T> optional(std::string key, std::optional<M> T::*member, R reader, W writer) {
  return Field<T>{.key = std::move(key),
                  .presence = Presence::optional,
                  .read = detail::assign_from(member, optional_of(std::move(reader))),
                  .apply_default = [member](T& record) { record.*member = std::nullopt; },
                  .write =
                      [member, writer = std::move(writer)](Writer& w, const T& record) {
                        if (record.*member) {
                          writer(w, *(record.*member));
                        } else {
                          w.null();
                        }
                      }};
}
template <class T, class M, class R>
Field<T> optional(std::string key, std::optional<M> T::*member, R reader) {
  return optional(std::move(key), member, std::move(reader), detail::JsonValueWriter{});
}

// What a record is read from: the members of an object (in the context's key order) or the
// elements of an array, possibly what a tagged union left after taking out its tag.
struct RecordSource {
  // The object or array the record came from; missing-field and length errors point at it.
  const Value* whole = nullptr;
  bool is_array = false;
  std::vector<const Member*> members = {};
  std::span<const Value> elements = {};

  static RecordSource of_object(const Value& object, const Context& context) {
    return RecordSource{
        .whole = &object, .is_array = false, .members = ordered_members(object, context.key_order)};
  }
  static RecordSource of_array(const Value& array, std::size_t skip = 0) {
    return RecordSource{.whole = &array,
                        .is_array = true,
                        .elements = std::span<const Value>(array.elements()).subspan(skip)};
  }
};

// A declarative reader and writer of one record type T (default-constructible): its fields
// in declaration order, which is the written order, the order of the array form and the
// order in which missing fields are looked for.
//
// Object form: members in the context's key order; a key of the table met twice fails with
// "duplicate field `k`" before its value is read; other keys are skipped unread; after the
// last member the first absent required field fails with "missing field `k`", the others
// take their defaults. Array form: the values by position; ending before a required field
// fails with "invalid length {i}, expected {description} with {n} elements"; surplus
// elements fail with "invalid length". Any other value fails with "invalid type: ...,
// expected {description}".
template <class T>
class RecordTable {
 public:
  // `name` gives the description "struct {name}".
  RecordTable(std::string_view name, std::vector<Field<T>> fields)
      : description_("struct " + std::string(name)), fields_(std::move(fields)) {}

  // A table with a description of its own (tagged union bodies use "struct variant U::K").
  static RecordTable described(std::string description, std::vector<Field<T>> fields) {
    RecordTable table("", std::move(fields));
    table.description_ = std::move(description);
    return table;
  }

  const std::string& description() const { return description_; }
  const std::vector<Field<T>>& fields() const { return fields_; }

  Result<T> read(const Value& value, const Context& context = Context::stored()) const {
    if (value.kind() == Kind::object) {
      return read_source(RecordSource::of_object(value, context), context);
    }
    if (value.kind() == Kind::array) return read_source(RecordSource::of_array(value), context);
    return std::unexpected(Error::invalid_type(value, description_));
  }
  Result<T> operator()(const Value& value, const Context& context) const {
    return read(value, context);
  }

  Result<T> read_source(const RecordSource& source, const Context& context) const {
    T record{};
    return source.is_array ? read_elements(source, context, record)
                           : read_members(source, context, record);
  }

  // The record as an object holding every field in table order.
  void write(Writer& writer, const T& record) const {
    writer.begin_object();
    write_members(writer, record);
    writer.end_object();
  }
  // The fields as members of an object the caller has opened.
  void write_members(Writer& writer, const T& record) const {
    for (const Field<T>& field : fields_) {
      writer.key(field.key);
      field.write(writer, record);
    }
  }

 private:
  std::optional<std::size_t> field_index(std::string_view key) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].key == key) return i;
    }
    return std::nullopt;
  }

  Result<T> read_members(const RecordSource& source, const Context& context, T& record) const {
    std::vector<bool> seen(fields_.size(), false);
    for (const Member* member : source.members) {
      const std::optional<std::size_t> index = field_index(member->key);
      if (!index) continue;
      const Field<T>& field = fields_[*index];
      if (seen[*index]) {
        std::optional<std::size_t> at;
        if (member->key_end != Value::kNoOffset) at = member->key_end;
        return std::unexpected(Error::duplicate_field(field.key, at));
      }
      if (auto read = field.read(member->value, context, record); !read) {
        return std::unexpected(std::move(read.error()));
      }
      seen[*index] = true;
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (seen[i]) continue;
      if (fields_[i].presence == Presence::required) {
        return std::unexpected(Error::missing_field(fields_[i].key, *source.whole));
      }
      fields_[i].apply_default(record);
    }
    return std::move(record);
  }

  Result<T> read_elements(const RecordSource& source, const Context& context, T& record) const {
    const std::size_t count = source.elements.size();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const Field<T>& field = fields_[i];
      if (i >= count) {
        if (field.presence == Presence::required) {
          return std::unexpected(
              Error::invalid_length(i, with_elements(description_, fields_.size()), *source.whole));
        }
        field.apply_default(record);
        continue;
      }
      if (auto read = field.read(source.elements[i], context, record); !read) {
        return std::unexpected(std::move(read.error()));
      }
    }
    if (count > fields_.size()) {
      const std::string expected = context.surplus == Surplus::in_sequence
                                       ? elements_in_sequence(fields_.size())
                                       : std::string("fewer elements in array");
      return std::unexpected(Error::invalid_length(count, expected, *source.whole));
    }
    return std::move(record);
  }

  std::string description_;
  std::vector<Field<T>> fields_;
};

}  // namespace tessaryn::json
