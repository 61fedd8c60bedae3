/*
 * Works out from the input alone, with no model variables, how many long runs each teacher's
 * fixed-block lessons need and how many fit around the teacher's Blocked slots. The difference is
 * reported when it is positive. The count of room relies on each day's slots being in time order.
 */
#include "optimizer/src/model/block_run_capacity.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "optimizer/src/input/teacher_blocked_slots.hpp"
#include "optimizer/src/model/day_index.hpp"
#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {
namespace {

// The fewest runs of two lessons or more that place `lessons` in the listed lengths (none
// when they cannot be placed at all: the rule is beyond the week then, not the teacher's).
std::int64_t long_runs_needed(std::int64_t lessons, const std::vector<std::uint8_t>& lengths,
                              std::size_t longest_day) {
  // Listed singles are used up first, since they need no run of two.
  std::int64_t covered = 0;
  std::vector<std::int64_t> long_lengths;
  for (std::uint8_t length : lengths) {
    if (length < 1 || length > longest_day) continue;
    if (length == 1) {
      ++covered;
    } else {
      long_lengths.push_back(length);
    }
  }
  // Taking the longest first gives the fewest runs. Five lessons with lengths 1, 2, 3 go 1, then
  // 4, then 6 covered, so two long runs are needed.
  std::ranges::sort(long_lengths, std::greater{});
  std::int64_t runs = 0;
  for (std::int64_t length : long_lengths) {
    if (covered >= lessons) break;
    covered += length;
    ++runs;
  }
  return covered >= lessons ? runs : 0;
}

}  // namespace

std::unordered_map<EntityId, std::int64_t> teacher_runs_beyond_blocked_slots(
    const OptimizerInput& input) {
  std::unordered_map<EntityId, std::int64_t> beyond;
  const DayIndex days = class_slots_by_day(input);
  std::size_t longest_day = 0;
  for (const auto& [day, slots] : days) longest_day = std::max(longest_day, slots.size());
  std::unordered_map<EntityId, std::int64_t> needed;
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      const auto* fixed = requirement.block_pattern.as_fixed_blocks();
      if (fixed == nullptr || requirement.weekly_slots_required <= 0) continue;
      const std::int64_t runs =
          long_runs_needed(requirement.weekly_slots_required, fixed->blocks, longest_day);
      if (runs == 0) continue;
      if (requirement.teacher_id) {
        needed[*requirement.teacher_id] = saturating_add(needed[*requirement.teacher_id], runs);
      }
      // A co-teacher who is also the teacher is counted once.
      if (requirement.co_teacher_id && requirement.co_teacher_id != requirement.teacher_id) {
        needed[*requirement.co_teacher_id] =
            saturating_add(needed[*requirement.co_teacher_id], runs);
      }
    }
  }
  if (needed.empty()) return beyond;
  const SlotIdSet blocked = teacher_blocked_slots(input);
  for (const auto& [teacher, runs] : needed) {
    std::int64_t room = 0;
    for (const auto& [day, slots] : days) {
      std::int64_t stretch = 0;
      for (const InputSlot& slot : slots) {
        if (blocked.contains({slot, teacher})) {
          // A Blocked slot closes the stretch before it. Three free periods, a Blocked one and two
          // free ones give 1 + 1 = 2 runs, where six free periods would give 3.
          room += stretch / 2;
          stretch = 0;
        } else {
          ++stretch;
        }
      }
      // The day's last stretch has no Blocked slot to close it.
      room += stretch / 2;
    }
    if (runs > room) beyond[teacher] = runs - room;
  }
  return beyond;
}

}  // namespace tessaryn::optimizer
