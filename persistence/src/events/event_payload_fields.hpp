#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "domain/src/values/record_field.hpp"
#include "json/src/record_table.hpp"
#include "persistence/src/events/event_value_forms.hpp"

namespace tessaryn::persistence {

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

// The payload field of one event member: required, or, for an optional member, taking none
// when absent or null and written as null when none. The member's type gives its value form.
template <class Kind, class M>
json::Field<Kind> event_payload_field(const domain::RecordField<Kind, M>& field) {
  using Inner = typename detail::OptionalInner<M>::type;
  if constexpr (std::is_void_v<Inner>) {
    using Form = EventValueForm<M>;
    return json::required(std::string(field.key), field.member, &Form::read, &Form::write);
  } else {
    using Form = EventValueForm<Inner>;
    return json::optional(std::string(field.key), field.member, &Form::read, &Form::write);
  }
}

// The payload fields of an event kind, in its declared key order. A kind whose stored payload
// differs from what its members give (a defaulted key, another value form) specialises this.
template <class Kind>
struct EventPayloadFields {
  static std::vector<json::Field<Kind>> make() {
    return std::apply(
        [](const auto&... fields) {
          return std::vector<json::Field<Kind>>{event_payload_field(fields)...};
        },
        Kind::fields());
  }
};

}  // namespace tessaryn::persistence
