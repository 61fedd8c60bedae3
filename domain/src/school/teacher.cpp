#include "domain/src/school/teacher.hpp"

namespace tessaryn::domain {

std::int32_t Teacher::weekly_on_call() const {
  // Added unsigned so that an overflow wraps instead of being undefined.
  std::uint32_t total = 0;
  for (const auto& [turn_id, count] : on_call_by_turn) total += static_cast<std::uint32_t>(count);
  return static_cast<std::int32_t>(total);
}

}  // namespace tessaryn::domain
