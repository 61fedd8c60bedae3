/*
 * Evaluates literals against a list of variable values, where a negative literal ~k stands for 1
 * minus variable k.
 */
#include "cp_sat/src/model/literal.hpp"

namespace tessaryn::cp_sat {
namespace {

bool in_range(std::int32_t index, std::span<const std::int64_t> values) {
  return static_cast<std::size_t>(index) < values.size();
}

}  // namespace

std::int64_t literal_value(Literal literal, std::span<const std::int64_t> values) {
  if (literal >= 0) return in_range(literal, values) ? values[literal] : 0;
  const std::int32_t index = ~literal;
  return in_range(index, values) ? 1 - values[index] : 0;
}

// An index outside the values makes both a literal and its negation false, so false here does not
// imply that the negation is true.
bool literal_is_true(Literal literal, std::span<const std::int64_t> values) {
  if (literal >= 0) return in_range(literal, values) && values[literal] != 0;
  const std::int32_t index = ~literal;
  return in_range(index, values) && values[index] == 0;
}

}  // namespace tessaryn::cp_sat
