/*
 * Checks groups of lessons that must run at the same time or directly after one another, and holds
 * the pattern and cluster helpers they use. Members are resolved to lessons through
 * `resolve_lesson`, and one that names nothing in the input is skipped rather than reported. The
 * simultaneous checks compare the lessons inside one group. The follows checks look across groups:
 * one merges simultaneous groups into clusters to find contradictions, the other measures a pair's
 * blocks against the longest day.
 */
#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <utility>

#include "application/src/validation/validation_rules.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::GroupMember;

namespace {

// `weekly_slots` travels with the block lengths because it decides which member of a follows pair
// may use its shortest block.
struct BlockRange {
  std::int64_t shortest;
  std::int64_t longest;
  std::int32_t weekly_slots;
};

// The shortest and longest block a follows member can place; none when it places nothing.
std::optional<BlockRange> member_block_range(const optimizer::OptimizerInput& input,
                                             const GroupMember& member) {
  const auto lesson = resolve_lesson(input, member);
  if (!lesson || lesson->weekly_slots <= 0) return std::nullopt;
  const auto* fixed = lesson->pattern->as_fixed_blocks();
  // A pattern without fixed blocks is placed as single slots, so both ends of the range are 1.
  if (fixed == nullptr) return BlockRange{1, 1, lesson->weekly_slots};
  // The minimum and maximum of an empty range are undefined, so this test must come first.
  if (fixed->blocks.empty()) return std::nullopt;
  const auto [shortest, longest] = std::ranges::minmax(fixed->blocks);
  return BlockRange{shortest, longest, lesson->weekly_slots};
}

// `start` is also the result when the table is empty or holds nothing larger.
std::int64_t max_table_value(const std::map<domain::DayOfWeek, std::int32_t>& per_day,
                             std::int64_t start) {
  for (const auto& [day, count] : per_day) start = std::max<std::int64_t>(start, count);
  return start;
}

}  // namespace

std::string pattern_text(const domain::BlockPattern& pattern) {
  const auto* fixed = pattern.as_fixed_blocks();
  if (fixed == nullptr) return "spread";
  // Sorting a copy makes the text independent of block order: {2, 1, 2} and {2, 2, 1} both give
  // "1+2+2".
  std::vector<std::uint8_t> blocks = fixed->blocks;
  std::ranges::sort(blocks);
  std::string text;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i > 0) text += '+';
    text += std::to_string(blocks[i]);
  }
  // The 64-bit start value sets the type the gaps are summed in.
  const std::uint64_t gaps =
      std::accumulate(fixed->gaps.begin(), fixed->gaps.end(), std::uint64_t{0});
  if (gaps != 0) text += "|gap" + std::to_string(gaps);
  return text;
}

// Keeps the clusters pairwise disjoint. That is why one pass is enough: members absorbed from one
// cluster cannot link to another. Adding {B, C} to {A, B} and {C, D} leaves the single cluster {A,
// B, C, D}.
void merge_into_clusters(std::vector<MemberCluster>& clusters, MemberCluster members) {
  std::vector<MemberCluster> kept;
  for (MemberCluster& cluster : clusters) {
    const bool shares = std::ranges::any_of(
        cluster, [&](const GroupMember& member) { return members.contains(member); });
    if (shares) {
      // Duplicates stay behind in the old cluster, which is dropped when `clusters` is replaced.
      members.merge(cluster);
    } else {
      kept.push_back(std::move(cluster));
    }
  }
  kept.push_back(std::move(members));
  clusters = std::move(kept);
}

std::vector<ValidationIssue> check_simultaneous_pattern_mismatch(const ValidationContext& context) {
  std::vector<ValidationIssue> issues;
  for (const auto& group : context.input.simultaneous_groups) {
    std::vector<std::string> texts;
    for (const GroupMember& member : group.members) {
      if (const auto lesson = resolve_lesson(context.input, member)) {
        texts.push_back(pattern_text(*lesson->pattern));
      }
    }
    // `front` is read just when there is an element to test, so a group with no resolved member
    // passes.
    if (std::ranges::any_of(texts,
                            [&](const std::string& text) { return text != texts.front(); })) {
      issues.push_back(make_issue("VALIDATION_SIMULTANEOUS_PATTERN_MISMATCH", group.id));
    }
  }
  return issues;
}

std::vector<ValidationIssue> check_simultaneous_teacher_clash(const ValidationContext& context) {
  std::vector<ValidationIssue> issues;
  for (const auto& group : context.input.simultaneous_groups) {
    // The set spans the whole group, so a teacher listed twice within a single lesson also counts
    // as repeated.
    std::set<EntityId> seen;
    std::optional<EntityId> repeated;
    for (const GroupMember& member : group.members) {
      const auto lesson = resolve_lesson(context.input, member);
      if (!lesson) continue;
      for (const EntityId& teacher_id : lesson->teacher_ids) {
        if (!seen.insert(teacher_id).second) {
          repeated = teacher_id;
          break;
        }
      }
      // The inner break leaves just the teacher loop; this one ends the search so the first repeat
      // is reported.
      if (repeated) break;
    }
    if (repeated) {
      ValidationIssue issue = make_issue("VALIDATION_SIMULTANEOUS_TEACHER_CLASH", group.id);
      issue.add_id_param("teacherId", *repeated);
      issues.push_back(std::move(issue));
    }
  }
  return issues;
}

std::vector<ValidationIssue> check_follows_simultaneous_conflict(const ValidationContext& context) {
  const auto& input = context.input;
  if (input.follows_groups.empty() || input.simultaneous_groups.empty()) return {};
  // Clusters build up over the groups, so indirect links count: if A runs with B and B with C,
  // then A following C is a conflict although no single group holds both.
  std::vector<MemberCluster> clusters;
  for (const auto& group : input.simultaneous_groups) {
    merge_into_clusters(clusters, MemberCluster(group.members.begin(), group.members.end()));
  }
  std::vector<ValidationIssue> issues;
  for (const auto& group : input.follows_groups) {
    const bool conflict = std::ranges::any_of(clusters, [&](const MemberCluster& cluster) {
      return cluster.contains(group.before) && cluster.contains(group.after);
    });
    if (conflict)
      issues.push_back(make_issue("VALIDATION_FOLLOWS_SIMULTANEOUS_CONFLICT", group.id));
  }
  return issues;
}

std::vector<ValidationIssue> check_follows_length(const ValidationContext& context) {
  const auto& input = context.input;
  // This is 0 when the week has no Class slots.
  const std::int64_t max_day = max_table_value(class_slots_per_day(input), 0);
  std::vector<ValidationIssue> issues;
  for (const auto& group : input.follows_groups) {
    const auto before = member_block_range(input, group.before);
    const auto after = member_block_range(input, group.after);
    if (!before || !after) continue;
    // The member with more weekly slots can use its shortest block; on a tie `after` does.
    const std::int64_t combined = before->weekly_slots > after->weekly_slots
                                      ? before->shortest + after->longest
                                      : after->shortest + before->longest;
    if (auto issue = excess_issue("VALIDATION_FOLLOWS_LENGTH_EXCEEDS_DAY", group.id, "combined",
                                  combined, "available", max_day)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

}  // namespace tessaryn::application
