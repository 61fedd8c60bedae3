#pragma once

#include <cstdint>

#include "domain/src/school/block_pattern/block_pattern.hpp"

namespace tessaryn::domain {

// The total of required free days: 0 for Spread, the sum of the gaps otherwise.
inline std::uint64_t fixed_total(const BlockPattern& pattern) {
  const BlockPattern::FixedBlocks* fixed = pattern.as_fixed_blocks();
  if (fixed == nullptr) return 0;
  std::uint64_t total = 0;
  for (const std::uint8_t gap : fixed->gaps) total += gap;
  return total;
}

}  // namespace tessaryn::domain
