#pragma once

#include <google/protobuf/repeated_field.h>

#include <cstdint>
#include <span>

namespace tessaryn::cp_sat {

// A variable reference: k >= 0 is variable k, ~k (that is -k - 1) its negation.
using Literal = std::int32_t;

constexpr Literal negated(Literal literal) { return ~literal; }

// The literal's value in a solution: the variable's value, or 1 - value for a negation.
// An index beyond the list reads as a false literal (0).
std::int64_t literal_value(Literal literal, std::span<const std::int64_t> values);

// Whether the literal is true in a solution; false when its index is beyond the list.
bool literal_is_true(Literal literal, std::span<const std::int64_t> values);

// The same on a response's `solution` field.
inline std::int64_t literal_value(Literal literal,
                                  const google::protobuf::RepeatedField<std::int64_t>& values) {
  return literal_value(literal, {values.data(), static_cast<std::size_t>(values.size())});
}
inline bool literal_is_true(Literal literal,
                            const google::protobuf::RepeatedField<std::int64_t>& values) {
  return literal_is_true(literal, {values.data(), static_cast<std::size_t>(values.size())});
}

}  // namespace tessaryn::cp_sat
