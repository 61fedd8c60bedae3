#pragma once

// What every engine file builds on: the model messages, exact 128-bit arithmetic, and spans
// over repeated fields. Each technique declares its own types and entry points in a header of
// its own.

#include <span>

#include "cp_sat/proto/cp_model.pb.h"
#include "cp_sat/proto/sat_parameters.pb.h"

namespace tessaryn::cp_sat::engine {

__extension__ typedef __int128 Int128;

// Division rounded down and up, for either sign.
inline Int128 floor_div(Int128 a, Int128 b) {
  const Int128 q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
inline Int128 ceil_div(Int128 a, Int128 b) {
  const Int128 q = a / b;
  return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

// Constraints a translation or check goes through between two looks at the stop request.
inline constexpr int kConstraintsBetweenStopChecks = 1024;

template <class T>
std::span<const T> as_span(const google::protobuf::RepeatedField<T>& field) {
  return {field.data(), static_cast<std::size_t>(field.size())};
}

}  // namespace tessaryn::cp_sat::engine
