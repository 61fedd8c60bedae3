#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "domain/src/school/bell_schedule.hpp"
#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// The pinned slots of one owner on one day, by class-slot position.
struct PinnedDayRun {
  std::uint32_t pinned = 0;
  // Highest position minus lowest, plus one.
  std::uint32_t span = 0;
  // Class slots of that day.
  std::uint32_t capacity = 0;
};

// The number of distinct days with at least one Class slot.
std::uint32_t count_class_days(const BellSchedule& schedule);

// Whether the pinned slots of one requirement or elective block can still be taught under the
// pattern. An id that is no Class slot never fits. With `one_lesson_per_day` off, Spread
// accepts any pins.
bool pins_fit_block_pattern(const BellSchedule& schedule, std::span<const EntityId> pinned_slots,
                            const BlockPattern& pattern, bool one_lesson_per_day);

// Gives every run its own unused block whose length lies between the run's span and capacity.
// `sorted_blocks` is in ascending order; `used` has one mark per block.
bool assign_runs_to_blocks(std::span<const std::uint8_t> sorted_blocks,
                           std::span<const PinnedDayRun> runs, std::vector<bool>& used);

}  // namespace tessaryn::domain
