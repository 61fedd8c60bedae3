#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "application/src/validation/validation_context.hpp"

namespace tessaryn::application {

// One rule: reads the context, changes nothing, never fails; no issue means nothing found.
using ValidationRule = std::vector<ValidationIssue> (*)(const ValidationContext& context);

// Capacity and staffing.
std::vector<ValidationIssue> check_group_oversubscribed(const ValidationContext& context);
std::vector<ValidationIssue> check_teacher_oversubscribed(const ValidationContext& context);
std::vector<ValidationIssue> check_rooms_insufficient(const ValidationContext& context);
std::vector<ValidationIssue> check_dedicated_room_too_small(const ValidationContext& context);
std::vector<ValidationIssue> check_room_pool_oversubscribed(const ValidationContext& context);
std::vector<ValidationIssue> check_subject_unstaffed(const ValidationContext& context);
std::vector<ValidationIssue> check_elective_unstaffed(const ValidationContext& context);
// Simultaneous groups.
std::vector<ValidationIssue> check_simultaneous_pattern_mismatch(const ValidationContext& context);
std::vector<ValidationIssue> check_simultaneous_teacher_clash(const ValidationContext& context);
// On-call duties.
std::vector<ValidationIssue> check_on_call_coverage(const ValidationContext& context);
// Day and week loads.
std::vector<ValidationIssue> check_min_daily_teaching(const ValidationContext& context);
std::vector<ValidationIssue> check_max_weekly_in_school(const ValidationContext& context);
std::vector<ValidationIssue> check_fixed_blocks_days(const ValidationContext& context);
// Follows groups.
std::vector<ValidationIssue> check_follows_simultaneous_conflict(const ValidationContext& context);
std::vector<ValidationIssue> check_follows_length(const ValidationContext& context);

// The rules in the order they run and report.
inline constexpr auto kValidationRules = std::to_array<ValidationRule>({
    check_group_oversubscribed,
    check_teacher_oversubscribed,
    check_rooms_insufficient,
    check_dedicated_room_too_small,
    check_room_pool_oversubscribed,
    check_subject_unstaffed,
    check_elective_unstaffed,
    check_simultaneous_pattern_mismatch,
    check_simultaneous_teacher_clash,
    check_on_call_coverage,
    check_min_daily_teaching,
    check_max_weekly_in_school,
    check_fixed_blocks_days,
    check_follows_simultaneous_conflict,
    check_follows_length,
});

// A pattern as comparable text: "spread", or the block lengths ascending joined by "+" with
// "|gap" and the sum of the gaps when that is not 0 ("1+2+2", "2+2|gap1").
std::string pattern_text(const domain::BlockPattern& pattern);

// Folds one simultaneous group's members into the clusters of groups linked by shared members.
using MemberCluster = std::set<domain::GroupMember>;
void merge_into_clusters(std::vector<MemberCluster>& clusters, MemberCluster members);

// Why a fixed-blocks pattern finds no day for each block: at the shortest run length k that
// more blocks need than days offer.
struct DayShortfall {
  std::int64_t needed;
  std::int64_t available;
  std::int32_t run_length;
  friend bool operator==(const DayShortfall&, const DayShortfall&) = default;
};
std::optional<DayShortfall> fixed_blocks_day_shortfall(
    const optimizer::OptimizerInput& input, const std::vector<std::uint8_t>& blocks,
    const std::set<domain::EntityId>& teacher_ids,
    const std::set<domain::EntityId>& class_group_ids);

}  // namespace tessaryn::application
