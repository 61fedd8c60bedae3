#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::json {

// An enumeration written as the name of its value ("Monday"). Reads the name as a string,
// or an object with exactly one member whose key is the name and whose value is null (on
// the event road also an empty object). Names are compared exactly.
//
// Failures: "unknown variant `x`, expected ..." (the names in declaration order);
// "invalid value: map, expected map with a single key" for an object of another size;
// "invalid type: ..., expected unit" for the member's value; "invalid type: ..., expected
// string or map" for any other value.
template <class E>
class UnitEnum {
 public:
  explicit UnitEnum(std::vector<std::pair<std::string, E>> entries) {
    for (auto& [name, value] : entries) {
      names_.push_back(std::move(name));
      values_.push_back(value);
    }
  }

  // Names by position: names[i] is the name of static_cast<E>(i).
  template <class Names>
  static UnitEnum indexed(const Names& names) {
    std::vector<std::pair<std::string, E>> entries;
    for (std::size_t i = 0; i < std::size(names); ++i) {
      entries.emplace_back(std::string(names[i]), static_cast<E>(i));
    }
    return UnitEnum(std::move(entries));
  }

  std::span<const std::string> names() const { return names_; }

  Result<E> match(std::string_view text, std::optional<std::size_t> offset = std::nullopt) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == text) return values_[i];
    }
    return std::unexpected(Error::unknown_variant(text, names_, offset));
  }

  Result<E> read(const Value& value, const Context& context = Context::stored()) const {
    if (value.kind() == Kind::string) return match(value.as_string(), end_of(value));
    if (value.kind() != Kind::object) {
      return std::unexpected(Error::invalid_type(value, "string or map"));
    }
    if (value.members().size() != 1) {
      return std::unexpected(Error::invalid_value("map", "map with a single key", value));
    }
    const Member& member = value.members().front();
    std::optional<std::size_t> key_end;
    if (member.key_end != Value::kNoOffset) key_end = member.key_end;
    auto matched = match(member.key, key_end);
    if (!matched) return matched;
    const Value& content = member.value;
    const bool empty_object = content.kind() == Kind::object && content.members().empty();
    if (!(context.event_forms && empty_object)) {
      if (auto unit = read_null(content); !unit) return std::unexpected(std::move(unit.error()));
    }
    return matched;
  }
  Result<E> operator()(const Value& value, const Context& context) const {
    return read(value, context);
  }

  std::string_view name_of(E value) const {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (values_[i] == value) return names_[i];
    }
    assert(false && "a value without a name");
    return {};
  }

  void write(Writer& writer, E value) const { writer.string(name_of(value)); }

 private:
  static std::optional<std::size_t> end_of(const Value& value) {
    if (value.end_offset() == Value::kNoOffset) return std::nullopt;
    return value.end_offset();
  }

  std::vector<std::string> names_;
  std::vector<E> values_;
};

}  // namespace tessaryn::json
