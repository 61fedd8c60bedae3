#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/values/record_field.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"
#include "persistence/src/records/block_pattern_record.hpp"
#include "persistence/src/records/roster_pin_record.hpp"

namespace tessaryn::persistence {

// A value form says how one buffered value of a type is read and how the type is written:
// `static json::Result<T> read(const json::Value&, const json::Context&)` and
// `static void write(json::Writer&, const T&)`. The school records and the history events each
// have a family of forms (`Form<T>`) picked by a member's type; they share the forms below and
// differ only where their stored texts do.

// The form whose reading and writing one table (record, tagged record or fixed choice) does.
template <class T, auto Table>
struct TableForm {
  static json::Result<T> read(const json::Value& value, const json::Context& context) {
    return Table().read(value, context);
  }
  static void write(json::Writer& writer, const T& value) { Table().write(writer, value); }
};

// A JSON array of the element's form; the first failing element fails the list.
template <class E, class ElementForm>
struct ListForm {
  static json::Result<std::vector<E>> read(const json::Value& value, const json::Context& context) {
    return json::list_of(&ElementForm::read)(value, context);
  }
  static void write(json::Writer& writer, const std::vector<E>& list) {
    writer.begin_array();
    for (const E& element : list) ElementForm::write(writer, element);
    writer.end_array();
  }
};

// The forms both families share.
template <class T>
struct SharedValueForm;

template <>
struct SharedValueForm<std::string> {
  static json::Result<std::string> read(const json::Value& value, const json::Context&) {
    return json::read_string(value);
  }
  static void write(json::Writer& writer, const std::string& text) { writer.string(text); }
};

template <>
struct SharedValueForm<domain::EntityId> {
  static json::Result<domain::EntityId> read(const json::Value& value, const json::Context&) {
    return domain::read_entity_id(value);
  }
  static void write(json::Writer& writer, const domain::EntityId& id) {
    domain::write_entity_id(writer, id);
  }
};

template <>
struct SharedValueForm<std::int32_t> {
  static json::Result<std::int32_t> read(const json::Value& value, const json::Context&) {
    return json::read_i32(value);
  }
  static void write(json::Writer& writer, std::int32_t number) { writer.integer(number); }
};

// A rule's level.
template <>
struct SharedValueForm<std::uint8_t> {
  static json::Result<std::uint8_t> read(const json::Value& value, const json::Context&) {
    return json::read_u8(value);
  }
  static void write(json::Writer& writer, std::uint8_t number) { writer.unsigned_integer(number); }
};

// A school version.
template <>
struct SharedValueForm<std::uint64_t> {
  static json::Result<std::uint64_t> read(const json::Value& value, const json::Context&) {
    return json::read_u64(value);
  }
  static void write(json::Writer& writer, std::uint64_t number) { writer.unsigned_integer(number); }
};

template <>
struct SharedValueForm<bool> {
  static json::Result<bool> read(const json::Value& value, const json::Context&) {
    return json::read_bool(value);
  }
  static void write(json::Writer& writer, bool flag) { writer.boolean(flag); }
};

template <>
struct SharedValueForm<domain::DayOfWeek>
    : TableForm<domain::DayOfWeek, &domain::day_of_week_names> {};
template <>
struct SharedValueForm<domain::SlotKind> : TableForm<domain::SlotKind, &domain::slot_kind_names> {};
template <>
struct SharedValueForm<domain::TeacherSlotAvoidanceLevel>
    : TableForm<domain::TeacherSlotAvoidanceLevel, &domain::avoidance_level_names> {};
template <>
struct SharedValueForm<domain::ComplementaryScheduling>
    : TableForm<domain::ComplementaryScheduling, &domain::complementary_scheduling_names> {};
template <>
struct SharedValueForm<domain::BlockPattern>
    : TableForm<domain::BlockPattern, &block_pattern_record> {};
template <>
struct SharedValueForm<domain::RosterPin> : TableForm<domain::RosterPin, &roster_pin_record> {};

namespace detail {

template <class T>
struct OptionalInner {
  using type = void;
};
template <class T>
struct OptionalInner<std::optional<T>> {
  using type = T;
};

}  // namespace detail

// The table field of one record member, its value in the form `Form` gives the member's type:
// required; defaulted, taking the member's value in a default-made record when absent; or, for
// an optional member, none when absent or null and written as null when none.
template <template <class> class Form, class R, class M>
json::Field<R> form_field(const domain::RecordField<R, M>& field) {
  using Inner = typename detail::OptionalInner<M>::type;
  if constexpr (!std::is_void_v<Inner>) {
    return json::optional(std::string(field.key), field.member, &Form<Inner>::read,
                          &Form<Inner>::write);
  } else if (field.defaulted) {
    return json::defaulted(std::string(field.key), field.member, &Form<M>::read, R{}.*field.member,
                           &Form<M>::write);
  } else {
    return json::required(std::string(field.key), field.member, &Form<M>::read, &Form<M>::write);
  }
}

// The table fields of a record that lists its fields through `R::fields()`, in that order.
template <template <class> class Form, class R>
std::vector<json::Field<R>> form_fields() {
  return std::apply(
      [](const auto&... fields) {
        return std::vector<json::Field<R>>{form_field<Form>(fields)...};
      },
      R::fields());
}

}  // namespace tessaryn::persistence
