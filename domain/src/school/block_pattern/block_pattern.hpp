#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "domain/src/values/domain_error.hpp"

namespace tessaryn::domain {

// How the weekly lessons of a requirement or an elective block group into days: Spread (at
// most one lesson a day) or FixedBlocks (runs of consecutive lessons, each on a day of its own,
// with gaps[i] free days required between block i and block i + 1).
struct BlockPattern {
  struct Spread {
    friend bool operator==(const Spread&, const Spread&) = default;
  };
  struct FixedBlocks {
    std::vector<std::uint8_t> blocks;
    // Empty, or one shorter than blocks.
    std::vector<std::uint8_t> gaps;
    friend bool operator==(const FixedBlocks&, const FixedBlocks&) = default;
  };

  std::variant<Spread, FixedBlocks> value;

  static BlockPattern spread() { return {Spread{}}; }
  static BlockPattern fixed_blocks(std::vector<std::uint8_t> blocks,
                                   std::vector<std::uint8_t> gaps = {});

  bool is_spread() const { return std::holds_alternative<Spread>(value); }
  const FixedBlocks* as_fixed_blocks() const { return std::get_if<FixedBlocks>(&value); }

  friend bool operator==(const BlockPattern&, const BlockPattern&) = default;
};

// The pattern an owner gets whenever its weekly slots are set, given the class days.
BlockPattern default_block_pattern(std::int32_t weekly_slots, std::uint32_t class_days);

// The rules a pattern set by the user must meet, in their order of checking.
DomainResult check_block_pattern(const BlockPattern& pattern, std::int32_t weekly_slots,
                                 std::uint32_t class_days);

}  // namespace tessaryn::domain
