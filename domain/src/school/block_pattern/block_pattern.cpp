/*
 * Picks a default grouping of weekly lessons into days and checks groupings chosen by the user.
 * The default prefers one lesson a day, then pairs, then a single block, moving on when the class
 * days are too few. Zero class days switches off the day limits: the default is then spread, and
 * the check skips its comparisons with the number of days.
 */
#include "domain/src/school/block_pattern/block_pattern.hpp"

#include <algorithm>
#include <utility>

namespace tessaryn::domain {
namespace {

// Block lengths are stored in eight unsigned bits, which hold at most this value.
constexpr std::int32_t kLongestBlock = 255;

std::uint64_t sum(const std::vector<std::uint8_t>& values) {
  std::uint64_t total = 0;
  for (const std::uint8_t value : values) total += value;
  return total;
}

}  // namespace

BlockPattern BlockPattern::fixed_blocks(std::vector<std::uint8_t> blocks,
                                        std::vector<std::uint8_t> gaps) {
  return {FixedBlocks{std::move(blocks), std::move(gaps)}};
}

BlockPattern default_block_pattern(std::int32_t weekly_slots, std::uint32_t class_days) {
  if (class_days == 0 || weekly_slots <= static_cast<std::int64_t>(class_days)) {
    return BlockPattern::spread();
  }
  // Half the lessons, rounded up. Five lessons over three days need 3 blocks and become 2, 2, 1;
  // seven would need 4, so they become one block of 7.
  const std::int64_t block_count = weekly_slots / 2 + weekly_slots % 2;
  if (block_count <= static_cast<std::int64_t>(class_days)) {
    std::vector<std::uint8_t> blocks(static_cast<std::size_t>(weekly_slots / 2), 2);
    if (weekly_slots % 2 == 1) blocks.push_back(1);
    return BlockPattern::fixed_blocks(std::move(blocks));
  }
  // All lessons in one block; a count no block length can hold stays spread.
  if (weekly_slots > kLongestBlock) return BlockPattern::spread();
  return BlockPattern::fixed_blocks({static_cast<std::uint8_t>(weekly_slots)});
}

DomainResult check_block_pattern(const BlockPattern& pattern, std::int32_t weekly_slots,
                                 std::uint32_t class_days) {
  using enum DomainError::Kind;
  if (const BlockPattern::FixedBlocks* fixed = pattern.as_fixed_blocks()) {
    if (fixed->blocks.empty() || std::ranges::find(fixed->blocks, 0) != fixed->blocks.end() ||
        static_cast<std::int64_t>(sum(fixed->blocks)) != weekly_slots) {
      return domain_error(FixedBlocksSumMismatch);
    }
    // Leaving the gaps out is accepted for any number of blocks; a single block accepts no gap.
    if (!fixed->gaps.empty() && fixed->gaps.size() + 1 != fixed->blocks.size()) {
      return domain_error(FixedBlocksGapsMismatch);
    }
    // Each block takes one day and gaps add free days: blocks 2, 2, 1 with gaps 1, 0 need 3 + 1 =
    // 4 days.
    if (class_days > 0 && fixed->blocks.size() + sum(fixed->gaps) > class_days) {
      return domain_error(FixedBlocksExceedClassDays);
    }
    return {};
  }
  if (class_days > 0 && weekly_slots > static_cast<std::int64_t>(class_days)) {
    return domain_error(SpreadExceedsClassDays);
  }
  return {};
}

}  // namespace tessaryn::domain
