/*
 * Turns a solver objective into an integer penalty by checking its range before the cast; 2.5
 * gives 3 and -2.5 gives -3.
 */
#include "optimizer/src/run/rounded_penalty.hpp"

#include <cmath>
#include <limits>

namespace tessaryn::optimizer {

std::int64_t rounded_penalty(double objective_value) {
  // NaN fails both range comparisons below and would otherwise reach the cast.
  if (std::isnan(objective_value)) return 0;
  const double rounded = std::round(objective_value);
  // 2^63 is exactly representable; every double below it converts.
  if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (rounded < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace tessaryn::optimizer
