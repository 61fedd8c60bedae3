#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"

namespace tessaryn::json {

// A reader is any callable taking (const Value&) or (const Value&, const Context&) and
// giving a Result. `read_with` calls either kind.
template <class R>
auto read_with(const R& reader, const Value& value, const Context& context) {
  if constexpr (std::is_invocable_v<const R&, const Value&, const Context&>) {
    return reader(value, context);
  } else {
    return reader(value);
  }
}

template <class R>
using read_type_t =
    typename decltype(read_with(std::declval<const R&>(), std::declval<const Value&>(),
                                std::declval<const Context&>()))::value_type;

// A JSON string, taken as it is. Else "invalid type: ..., expected a string".
Result<std::string> read_string(const Value& value);
// true or false. Else "invalid type: ..., expected a boolean".
Result<bool> read_bool(const Value& value);
// The null that stands for "no content" (a fixed choice given as {"Name": null}). Else
// "invalid type: ..., expected unit".
Result<void> read_null(const Value& value);
// Any JSON number as a 64-bit floating-point value. Else "invalid type: ..., expected f64".
Result<double> read_f64(const Value& value);

// A JSON integer within the range of I. Outside it: "invalid value: integer `v`, expected
// {type_word}"; any other value, a whole floating value included: "invalid type: ...".
template <std::integral I>
Result<I> read_integer(const Value& value, std::string_view type_word) {
  if (value.kind() == Kind::unsigned_integer) {
    if (value.as_unsigned() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
      return static_cast<I>(value.as_unsigned());
    }
    return std::unexpected(Error::invalid_value(value, type_word));
  }
  if (value.kind() == Kind::signed_integer) {
    if constexpr (std::is_signed_v<I>) {
      if (value.as_signed() >= static_cast<std::int64_t>(std::numeric_limits<I>::min())) {
        return static_cast<I>(value.as_signed());
      }
    }
    return std::unexpected(Error::invalid_value(value, type_word));
  }
  return std::unexpected(Error::invalid_type(value, type_word));
}

inline Result<std::uint8_t> read_u8(const Value& v) { return read_integer<std::uint8_t>(v, "u8"); }
inline Result<std::uint32_t> read_u32(const Value& v) {
  return read_integer<std::uint32_t>(v, "u32");
}
inline Result<std::uint64_t> read_u64(const Value& v) {
  return read_integer<std::uint64_t>(v, "u64");
}
inline Result<std::uint64_t> read_usize(const Value& v) {
  return read_integer<std::uint64_t>(v, "usize");
}
inline Result<std::int32_t> read_i32(const Value& v) {
  return read_integer<std::int32_t>(v, "i32");
}
inline Result<std::int64_t> read_i64(const Value& v) {
  return read_integer<std::int64_t>(v, "i64");
}

// The members of an object in the context's key order. Else "invalid type: ..., expected a
// map".
Result<std::vector<const Member*>> read_members(const Value& value, const Context& context);

// A reader of a JSON array whose elements `element` reads, in order; the first failing
// element's error is the list's. Else "invalid type: ..., expected a sequence".
template <class R>
auto list_of(R element) {
  using Element = read_type_t<R>;
  return [element = std::move(element)](const Value& value,
                                        const Context& context) -> Result<std::vector<Element>> {
    if (value.kind() != Kind::array)
      return std::unexpected(Error::invalid_type(value, "a sequence"));
    std::vector<Element> list;
    list.reserve(value.elements().size());
    for (const Value& item : value.elements()) {
      auto read = read_with(element, item, context);
      if (!read) return std::unexpected(std::move(read.error()));
      list.push_back(std::move(*read));
    }
    return list;
  };
}

// A reader that gives none for null and reads every other value with `reader`.
template <class R>
auto optional_of(R reader) {
  using Inner = read_type_t<R>;
  return [reader = std::move(reader)](const Value& value,
                                      const Context& context) -> Result<std::optional<Inner>> {
    if (value.is_null()) return std::optional<Inner>();
    auto read = read_with(reader, value, context);
    if (!read) return std::unexpected(std::move(read.error()));
    return std::optional<Inner>(std::move(*read));
  };
}

}  // namespace tessaryn::json
