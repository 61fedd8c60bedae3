#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::optimizer {

// One bell-schedule slot carried by value; the optimizer never refers to a slot by its id.
// Two slots are the same slot when all six fields are equal.
struct InputSlot {
  domain::TimeOfDay start_time;
  domain::TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  domain::SlotKind kind = domain::SlotKind::Class;
  std::optional<domain::EntityId> turn_id;
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;

  friend bool operator==(const InputSlot&, const InputSlot&) = default;
};

inline std::size_t hash_combine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Covers all six fields, the turn's presence and id included.
struct InputSlotHash {
  std::size_t operator()(const InputSlot& slot) const noexcept {
    std::size_t seed = static_cast<std::size_t>(slot.day_of_week);
    seed =
        hash_combine(seed, static_cast<std::size_t>(slot.start_time.nanoseconds_since_midnight()));
    seed = hash_combine(seed, static_cast<std::size_t>(slot.end_time.nanoseconds_since_midnight()));
    seed = hash_combine(seed, static_cast<std::size_t>(slot.on_call_teachers_required));
    seed = hash_combine(seed, static_cast<std::size_t>(slot.kind));
    seed = hash_combine(seed, slot.turn_id.has_value() ? 1 : 0);
    if (slot.turn_id) seed = hash_combine(seed, std::hash<domain::EntityId>{}(*slot.turn_id));
    return seed;
  }
};

// A slot together with an entity (teacher, class group, room).
using SlotIdKey = std::pair<InputSlot, domain::EntityId>;

struct SlotIdKeyHash {
  std::size_t operator()(const SlotIdKey& key) const noexcept {
    return hash_combine(InputSlotHash{}(key.first), std::hash<domain::EntityId>{}(key.second));
  }
};

template <class T>
using SlotMap = std::unordered_map<InputSlot, T, InputSlotHash>;
template <class T>
using SlotIdMap = std::unordered_map<SlotIdKey, T, SlotIdKeyHash>;
using SlotIdSet = std::unordered_set<SlotIdKey, SlotIdKeyHash>;

}  // namespace tessaryn::optimizer
