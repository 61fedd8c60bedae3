/*
 * Decides whether lessons already pinned to slots leave a block pattern possible. Each day's Class
 * slots are numbered by start time, and the pins are folded into one run per day. A spread pattern
 * is then judged by the pins on each day, while fixed blocks go to a backtracking search that
 * pairs runs with blocks. Since only Class slots are numbered, a slot of another kind between two
 * of them does not separate their positions.
 */
#include "domain/src/school/block_pattern_pins.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace tessaryn::domain {
namespace {

struct SlotPlace {
  DayOfWeek day;
  std::uint32_t position;
};

// The capacities are indexed by the numeric value of the day, which therefore has to stay below 7.
struct ClassSlotIndex {
  std::map<EntityId, SlotPlace> places;
  std::array<std::uint32_t, 7> capacity_by_day{};
};

ClassSlotIndex index_class_slots(const BellSchedule& schedule) {
  std::array<std::vector<const TimeSlot*>, 7> by_day;
  for (const auto& [id, slot] : schedule.slots_by_id) {
    if (slot.kind == SlotKind::Class)
      by_day[static_cast<std::size_t>(slot.day_of_week)].push_back(&slot);
  }
  ClassSlotIndex index;
  for (std::size_t day = 0; day < by_day.size(); ++day) {
    // Stable, so slots with equal starts keep their id order.
    std::ranges::stable_sort(by_day[day], {}, &TimeSlot::start_time);
    // Positions start at zero on each day: Class slots starting at 8:00, 9:00 and 11:00 get 0, 1
    // and 2.
    for (std::uint32_t position = 0; position < by_day[day].size(); ++position) {
      index.places.emplace(by_day[day][position]->id,
                           SlotPlace{static_cast<DayOfWeek>(day), position});
    }
    index.capacity_by_day[day] = static_cast<std::uint32_t>(by_day[day].size());
  }
  return index;
}

}  // namespace

std::uint32_t count_class_days(const BellSchedule& schedule) {
  std::set<DayOfWeek> days;
  for (const auto& [id, slot] : schedule.slots_by_id) {
    if (slot.kind == SlotKind::Class) days.insert(slot.day_of_week);
  }
  return static_cast<std::uint32_t>(days.size());
}

bool pins_fit_block_pattern(const BellSchedule& schedule, std::span<const EntityId> pinned_slots,
                            const BlockPattern& pattern, bool one_lesson_per_day) {
  const ClassSlotIndex index = index_class_slots(schedule);
  struct Extent {
    std::uint32_t lowest;
    std::uint32_t highest;
    std::uint32_t count;
  };
  // An empty entry means a day without pins. Such days yield no run, so with no pins at all either
  // kind of pattern is accepted.
  std::array<std::optional<Extent>, 7> extents;
  for (const EntityId& slot_id : pinned_slots) {
    const auto found = index.places.find(slot_id);
    if (found == index.places.end()) return false;
    std::optional<Extent>& extent = extents[static_cast<std::size_t>(found->second.day)];
    const std::uint32_t position = found->second.position;
    if (!extent) {
      extent = Extent{position, position, 1};
    } else {
      extent->lowest = std::min(extent->lowest, position);
      extent->highest = std::max(extent->highest, position);
      ++extent->count;
    }
  }
  std::vector<PinnedDayRun> runs;
  for (std::size_t day = 0; day < extents.size(); ++day) {
    if (extents[day]) {
      // Pins at positions 1 and 3 give a count of 2 but a span of 3, because a consecutive block
      // holding both must also cover position 2.
      runs.push_back({extents[day]->count, extents[day]->highest - extents[day]->lowest + 1,
                      index.capacity_by_day[day]});
    }
  }

  const BlockPattern::FixedBlocks* fixed = pattern.as_fixed_blocks();
  if (fixed == nullptr) {
    return !one_lesson_per_day ||
           std::ranges::all_of(runs, [](const PinnedDayRun& run) { return run.pinned <= 1; });
  }
  std::vector<std::uint8_t> sorted_blocks = fixed->blocks;
  // The search skips repeated lengths by comparing neighbors, which works only if equal lengths
  // stand next to each other. A copy is sorted, so the pattern keeps its own order.
  std::ranges::sort(sorted_blocks);
  std::vector<bool> used(sorted_blocks.size(), false);
  return assign_runs_to_blocks(sorted_blocks, runs, used);
}

// Places the first run and recurses on the rest. On failure the marks are back as they were on
// entry; on success they show the blocks taken.
bool assign_runs_to_blocks(std::span<const std::uint8_t> sorted_blocks,
                           std::span<const PinnedDayRun> runs, std::vector<bool>& used) {
  // Blocks may be left over, since lessons that are not pinned can still fill them.
  if (runs.empty()) return true;
  if (sorted_blocks.empty()) return false;
  const PinnedDayRun& run = runs.front();
  for (std::size_t i = 0; i < sorted_blocks.size(); ++i) {
    if (used[i]) continue;
    // Of several unused blocks of one length only the first is tried.
    if (i > 0 && sorted_blocks[i] == sorted_blocks[i - 1] && !used[i - 1]) continue;
    // A shorter block cannot cover the pins, and a longer one does not fit the day's Class slots.
    if (sorted_blocks[i] < run.span || sorted_blocks[i] > run.capacity) continue;
    used[i] = true;
    if (assign_runs_to_blocks(sorted_blocks, runs.subspan(1), used)) return true;
    // Frees the block for another try. With blocks 2 and 3, a run of span 1 and capacity 6 first
    // takes 2; if the next run has span 2 and capacity 2, that fails, and the first run moves to
    // 3.
    used[i] = false;
  }
  return false;
}

}  // namespace tessaryn::domain
