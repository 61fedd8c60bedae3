#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/src/value.hpp"

namespace tessaryn::json {

// A read or write error of the JSON layer: the exact message, and where reading stopped.
struct Error {
  std::string message;
  // One past the byte at which reading stopped, in the text that was parsed.
  std::optional<std::size_t> offset = std::nullopt;

  // "invalid type: {found}, expected {expected}"
  static Error invalid_type(const Value& found, std::string_view expected);
  // "invalid value: {found}, expected {expected}"
  static Error invalid_value(const Value& found, std::string_view expected);
  // "invalid value: {found}, expected {expected}" for a description that is not a value
  // (for example "map" for an object of the wrong size).
  static Error invalid_value(std::string_view found, std::string_view expected, const Value& at);
  // "invalid length {length}, expected {expected}"
  static Error invalid_length(std::size_t length, std::string_view expected, const Value& at);
  // "missing field `{key}`"
  static Error missing_field(std::string_view key, const Value& at);
  // "duplicate field `{key}`"
  static Error duplicate_field(std::string_view key, std::optional<std::size_t> offset);
  // "unknown variant `{text}`, expected {names}"
  static Error unknown_variant(std::string_view text, std::span<const std::string> names,
                               std::optional<std::size_t> offset);
  // Any other message, placed at a value.
  static Error custom(std::string message, const Value& at);

  // The message with " at line L column C" appended when the error has a position.
  // `source` is the parsed text; its first line counts as `first_line`.
  Error located_in(std::string_view source, std::size_t first_line = 1) const;
};

template <class T>
using Result = std::expected<T, Error>;

// The description of a value in an error: "null", "boolean `true`", "integer `-1`",
// "floating point `3.0`", "string \"...\"" (escaped, cut to a bounded length), "sequence",
// "map".
std::string describe(const Value& value);

// A text from the input as it is echoed in a message: cut to a bounded length.
std::string echo(std::string_view text);

// "`a`" for one name, "`a` or `b`" for two, "one of `a`, `b`, `c`" for more.
std::string expected_names(std::span<const std::string> names);

// "{description} with 1 element" or "{description} with {count} elements".
std::string with_elements(std::string_view description, std::size_t count);

// "1 element in sequence" or "{count} elements in sequence".
std::string elements_in_sequence(std::size_t count);

}  // namespace tessaryn::json
