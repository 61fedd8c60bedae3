/*
 * Tallies a roster's sessions once in the constructor, then prices those tallies against the
 * school's input on request. Broken rules and unmet wishes are priced separately and can be added
 * up. Lessons and elective blocks share one series map, in which a block stands under its own id
 * twice, so missing sessions, pins and day spacing are read the same way for both. Teacher tallies
 * keep presence apart from teaching, because on-call duty fills a slot without counting toward the
 * daily minimum.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/input/rostering_slot_conversion.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::optimizer::testing {

// What a roster costs, read from the school and the roster's sessions alone, as the rules and
// wishes price it: every missing lesson, Blocked slot in use, teacher above the weekly cap or
// below the daily minimum, uncovered on-call slot, missing activity hour and broken pin, plus
// the free days between blocks, the idle periods of teachers' and class groups' days, each
// teacher's busiest day and every session in an avoided slot. Rooms are never double booked in a
// roster, so they cost nothing here.
class RosterCost {
 public:
  // Keeps a reference to the input, which must outlive this object and stay unchanged while costs
  // are read. The roster is needed only during construction.
  RosterCost(const OptimizerInput& input, const roster::RosterSolution& roster)
      : input_(input), weights_(objective_weights(input.rostering_objectives.solver_balance)) {
    // Only Class slots enter the days, so a break between two lessons is not a period and cannot
    // count as idle.
    for (const InputSlot& slot : input.time_slots) {
      if (slot.kind == domain::SlotKind::Class) days_[slot.day_of_week].push_back(slot);
    }
    for (auto& [day, slots] : days_) {
      // idle_periods() uses positions in this list as period numbers, so the slots must be in time
      // order.
      std::ranges::sort(slots, {}, [](const InputSlot& s) { return s.start_time; });
    }
    for (const roster::RosteredAssignment& a : roster.assignments) {
      const InputSlot slot = input_slot(a.slot);
      add_teacher(a.teacher_id, slot, true);
      // A co-teacher equal to the teacher is counted once; otherwise one lesson would look like
      // two busy slots.
      if (a.co_teacher_id && *a.co_teacher_id != a.teacher_id)
        add_teacher(*a.co_teacher_id, slot, true);
      ++group_busy_[{a.class_group_id, slot}];
      ++series_[{a.class_group_id, a.subject_id}][slot];
    }
    for (const roster::RosteredElectiveSession& session : roster.elective_sessions) {
      const InputSlot slot = input_slot(session.slot);
      for (const EntityId& group : session.participating_class_group_ids)
        ++group_busy_[{group, slot}];
      // Counted once per session, outside the subject loop, because a block's weekly slots do not
      // grow with the number of subjects taught in parallel.
      ++series_[{session.block_id, session.block_id}][slot];
      for (const auto& subject : session.subject_sessions) {
        add_teacher(subject.teacher_id, slot, true);
        if (subject.co_teacher_id && *subject.co_teacher_id != subject.teacher_id) {
          add_teacher(*subject.co_teacher_id, slot, true);
        }
      }
    }
    for (const roster::RosteredOnCallSession& session : roster.on_call_sessions) {
      const InputSlot slot = input_slot(session.slot);
      // Adds heads, not sessions, since the requirement is a number of teachers; several sessions
      // in one slot add up.
      on_call_[slot] += static_cast<std::int64_t>(session.teacher_ids.size());
      for (const EntityId& teacher : session.teacher_ids) add_teacher(teacher, slot, false);
    }
    for (const roster::RosteredComplementarySession& session : roster.complementary_sessions) {
      const InputSlot slot = input_slot(session.slot);
      // An activity that the input does not list still makes its teachers busy, but not as
      // teaching.
      const auto activity = std::ranges::find(input.complementary_activities, session.activity_id,
                                              &InputComplementaryActivity::id);
      const bool teaching =
          activity != input.complementary_activities.end() && activity->counts_as_teaching_load;
      // Sessions and hours per teacher are tallied separately because penalty() reads one or the
      // other, depending on how the activity is scheduled.
      ++activity_sessions_[session.activity_id];
      for (const EntityId& teacher : session.teacher_ids) {
        add_teacher(teacher, slot, teaching);
        ++activity_hours_[{session.activity_id, teacher}];
      }
    }
  }

  std::int64_t total() const { return penalty() + preferences(); }

  // Each shortfall is cut off at zero on its own, so extra sessions in one series never make up
  // for missing ones in another.
  std::int64_t penalty() const {
    std::int64_t cost = 0;
    for (const InputClassGroup& group : input_.class_groups) {
      for (const auto& requirement : group.weekly_subject_requirements) {
        cost += weights_.lessons * missing(requirement.weekly_slots_required,
                                           placed({group.id, requirement.subject_id}));
      }
    }
    for (const InputElectiveBlock& block : input_.elective_blocks) {
      cost += weights_.lessons * missing(block.weekly_slots, placed({block.id, block.id}));
    }
    // A Blocked slot in use costs one flat charge, however many sessions the teacher has in it.
    for (const InputSlotAvoidance& avoidance : input_.teacher_slot_avoidances) {
      if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked &&
          busy(avoidance.teacher_id, avoidance.slot) > 0) {
        cost += weights_.blocked;
      }
    }
    const auto& objectives = input_.rostering_objectives;
    if (objectives.max_weekly_in_school_slots.enabled) {
      // A maximum below 1 is treated as 1. With a maximum of 20, a teacher with 23 busy entries
      // pays three times the weight. Slots of every kind count here, not just Class slots.
      const std::int64_t maximum = std::max(objectives.max_weekly_in_school_slots.maximum, 1);
      for (const InputTeacher& teacher : input_.teachers) {
        std::int64_t slots = 0;
        for (const InputSlot& slot : input_.time_slots) slots += busy(teacher.id, slot);
        cost += weights_.weekly_cap * std::max<std::int64_t>(0, slots - maximum);
      }
    }
    if (objectives.min_daily_teaching_slots.enabled) {
      const std::int64_t minimum = std::max(objectives.min_daily_teaching_slots.minimum, 1);
      for (const InputTeacher& teacher : input_.teachers) {
        for (const auto& [day, slots] : days_) {
          // A day counts only if the teacher has enough slots in which teaching is possible. With
          // a minimum of 3, a day with 4 usable slots and 1 taught costs two weights, while a day
          // with 2 usable slots costs nothing. A day with no teaching at all pays the full minimum
          // if enough slots were usable.
          std::int64_t usable = 0;
          std::int64_t taught = 0;
          for (const InputSlot& slot : slots) {
            if (blocked(teacher.id, slot) || !can_teach(teacher.id, slot)) continue;
            ++usable;
            taught += teaching({teacher.id, slot});
          }
          if (usable >= minimum) cost += weights_.daily_minimum * missing(minimum, taught);
        }
      }
    }
    for (const InputSlot& slot : input_.time_slots) {
      if (slot.on_call_teachers_required < 1) continue;
      cost += weights_.on_call * missing(slot.on_call_teachers_required, count(on_call_, slot));
    }
    for (const InputComplementaryActivity& activity : input_.complementary_activities) {
      if (activity.weekly_hours <= 0 || activity.teacher_ids.empty()) continue;
      // Together counts shared sessions; otherwise each teacher owes the hours separately. With 2
      // weekly hours, three teachers and nothing placed, the first costs 2 weights and the second
      // 6.
      if (activity.scheduling == domain::ComplementaryScheduling::Together) {
        cost += weights_.activity *
                missing(activity.weekly_hours, count(activity_sessions_, activity.id));
        continue;
      }
      for (const EntityId& teacher : activity.teacher_ids) {
        cost += weights_.activity *
                missing(activity.weekly_hours, count(activity_hours_, {activity.id, teacher}));
      }
    }
    for (const InputPin& pin : input_.roster_pins) {
      // A pin that is not a session pin is read as an elective block pin, so these two kinds must
      // cover every pin. It is kept when its series has at least one session in the pinned slot.
      const bool kept =
          pin.as_session() != nullptr
              ? series_at({pin.as_session()->class_group_id, pin.as_session()->subject_id},
                          pin.as_session()->slot) > 0
              : series_at({pin.as_elective_block_slot()->elective_block_id,
                           pin.as_elective_block_slot()->elective_block_id},
                          pin.as_elective_block_slot()->slot) > 0;
      if (!kept) cost += kPinWeight;
    }
    return cost;
  }

  // Avoided slots are charged per session, and spacing applies only to fixed block patterns, as
  // other patterns name no gaps.
  std::int64_t preferences() const {
    std::int64_t cost = 0;
    for (const InputClassGroup& group : input_.class_groups) {
      for (const auto& requirement : group.weekly_subject_requirements) {
        if (const auto* fixed = requirement.block_pattern.as_fixed_blocks()) {
          cost += spacing({group.id, requirement.subject_id}, *fixed);
        }
      }
    }
    for (const InputElectiveBlock& block : input_.elective_blocks) {
      if (const auto* fixed = block.block_pattern.as_fixed_blocks()) {
        cost += spacing({block.id, block.id}, *fixed);
      }
    }
    const auto& objectives = input_.rostering_objectives;
    if (objectives.compact_teacher_days.enabled) {
      for (const InputTeacher& teacher : input_.teachers) {
        cost += kCompactDaysWeight *
                idle_periods([&](const InputSlot& s) { return busy(teacher.id, s); });
      }
    }
    if (objectives.compact_group_days.enabled) {
      for (const InputClassGroup& group : input_.class_groups) {
        cost += kCompactDaysWeight * idle_periods([&](const InputSlot& s) {
                  return count(group_busy_, {group.id, s});
                });
      }
    }
    // With a single day there is nothing to spread, so the busiest day is not priced.
    if (objectives.balance_teacher_load.enabled && days_.size() > 1) {
      for (const InputTeacher& teacher : input_.teachers) {
        std::int64_t busiest = 0;
        int days_possible = 0;
        for (const auto& [day, slots] : days_) {
          std::int64_t load = 0;
          bool possible = false;
          for (const InputSlot& slot : slots) {
            load += busy(teacher.id, slot);
            // Possibility depends on the input alone, not on the roster, so a day left empty still
            // counts as one that could have been used.
            possible = possible || can_be_busy(teacher.id, slot);
          }
          busiest = std::max(busiest, load);
          days_possible += possible ? 1 : 0;
        }
        // A teacher who can be busy on one day only has no way to spread the load and pays
        // nothing. Otherwise daily loads of 5, 3 and 4 cost five weights.
        if (days_possible >= 2) cost += kLoadBalanceWeight * busiest;
      }
    }
    for (const InputSlotAvoidance& avoidance : input_.teacher_slot_avoidances) {
      // Blocked slots are already priced in penalty(), and charging them here would count them
      // twice in the total.
      if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) continue;
      const std::int64_t weight = avoidance.level == domain::TeacherSlotAvoidanceLevel::Strong
                                      ? kStrongAvoidanceWeight
                                      : kSoftAvoidanceWeight;
      cost += weight * busy(avoidance.teacher_id, avoidance.slot);
    }
    return cost;
  }

 private:
  using SlotKey = std::pair<EntityId, InputSlot>;
  // Orders by id, weekday and start time only. Slots that differ in other fields share an entry,
  // so a slot converted back from the roster finds the input's slot by its time.
  struct SlotKeyLess {
    bool operator()(const SlotKey& a, const SlotKey& b) const {
      return std::tuple(a.first, static_cast<int>(a.second.day_of_week),
                        a.second.start_time.nanoseconds_since_midnight()) <
             std::tuple(b.first, static_cast<int>(b.second.day_of_week),
                        b.second.start_time.nanoseconds_since_midnight());
    }
  };
  struct SlotLess {
    bool operator()(const InputSlot& a, const InputSlot& b) const {
      // The same empty id on both sides leaves weekday and start time to decide, which keeps both
      // orderings in agreement.
      return SlotKeyLess{}({EntityId(), a}, {EntityId(), b});
    }
  };
  using SlotCounts = std::map<SlotKey, std::int64_t, SlotKeyLess>;

  // Having 3 of 5 gives 2, and having 6 of 5 gives 0.
  static std::int64_t missing(std::int64_t required, std::int64_t placed) {
    return std::max<std::int64_t>(0, required - placed);
  }
  // Looks up without inserting, so it works on const maps, and an absent key counts as zero.
  template <class Map>
  static std::int64_t count(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
  }

  void add_teacher(const EntityId& teacher, const InputSlot& slot, bool teaching) {
    ++teacher_busy_[{teacher, slot}];
    if (teaching) ++teacher_teaching_[{teacher, slot}];
  }
  // Counts entries, so two sessions in the same slot give 2, not 1.
  std::int64_t busy(const EntityId& teacher, const InputSlot& slot) const {
    return count(teacher_busy_, SlotKey{teacher, slot});
  }
  std::int64_t teaching(const SlotKey& key) const { return count(teacher_teaching_, key); }
  bool blocked(const EntityId& teacher, const InputSlot& slot) const {
    return std::ranges::any_of(input_.teacher_slot_avoidances, [&](const InputSlotAvoidance& a) {
      return a.level == domain::TeacherSlotAvoidanceLevel::Blocked && a.teacher_id == teacher &&
             a.slot == slot;
    });
  }
  bool group_blocked(const EntityId& group, const InputSlot& slot) const {
    return std::ranges::any_of(input_.class_group_slot_blocks, [&](const InputSlotBlock& b) {
      return b.class_group_id == group && b.slot == slot;
    });
  }
  // Whether the teacher has a lesson, an elective subject or a teaching activity that can sit
  // in the Class slot.
  bool can_teach(const EntityId& teacher, const InputSlot& slot) const {
    for (const InputClassGroup& group : input_.class_groups) {
      for (const auto& r : group.weekly_subject_requirements) {
        if ((r.teacher_id == teacher || r.co_teacher_id == teacher) &&
            !group_blocked(group.id, slot)) {
          return true;
        }
      }
    }
    for (const InputElectiveBlock& block : input_.elective_blocks) {
      // One blocked participant rules the slot out for the whole block, since all its groups
      // attend together.
      const bool usable = std::ranges::none_of(
          block.participant_ids, [&](const EntityId& g) { return group_blocked(g, slot); });
      for (const auto& a : block.subject_assignments) {
        if (usable && (a.teacher_id == teacher || a.co_teacher_id == teacher)) return true;
      }
    }
    // Activities are not tied to particular slots here, so one teaching activity with hours makes
    // every unblocked Class slot usable for its teachers.
    return std::ranges::any_of(input_.complementary_activities, [&](const auto& activity) {
      return activity.counts_as_teaching_load && activity.weekly_hours > 0 &&
             std::ranges::find(activity.teacher_ids, teacher) != activity.teacher_ids.end();
    });
  }
  // Wider than can_teach(): on-call duty in the slot's turn and activities that are not teaching
  // also count, because the load it is used for includes them. A slot without a turn cannot offer
  // on-call duty.
  bool can_be_busy(const EntityId& teacher, const InputSlot& slot) const {
    if (can_teach(teacher, slot)) return true;
    const auto found = std::ranges::find(input_.teachers, teacher, &InputTeacher::id);
    if (found != input_.teachers.end() && slot.turn_id) {
      const auto duty = found->on_call_by_turn.find(*slot.turn_id);
      if (duty != found->on_call_by_turn.end() && duty->second > 0) return true;
    }
    return std::ranges::any_of(input_.complementary_activities, [&](const auto& activity) {
      return activity.weekly_hours > 0 &&
             std::ranges::find(activity.teacher_ids, teacher) != activity.teacher_ids.end();
    });
  }
  // Idle periods of a day between its first and last busy period, over every day.
  template <class Busy>
  std::int64_t idle_periods(Busy busy_at) const {
    std::int64_t idle = 0;
    for (const auto& [day, slots] : days_) {
      std::vector<std::size_t> busy;
      for (std::size_t p = 0; p < slots.size(); ++p) {
        if (busy_at(slots[p]) > 0) busy.push_back(p);
      }
      // For busy positions 0, 1 and 4 the span is 5 periods, of which 3 are busy, leaving 2 idle.
      // Fewer than two busy periods leave no gap, and the check also keeps front() and back() off
      // an empty list.
      if (busy.size() >= 2) {
        idle += static_cast<std::int64_t>(busy.back() - busy.front() + 1 - busy.size());
      }
    }
    return idle;
  }
  std::int64_t placed(const std::pair<EntityId, EntityId>& series) const {
    std::int64_t total = 0;
    if (const auto found = series_.find(series); found != series_.end()) {
      for (const auto& [slot, count] : found->second) total += count;
    }
    return total;
  }
  std::int64_t series_at(const std::pair<EntityId, EntityId>& series, const InputSlot& slot) const {
    const auto found = series_.find(series);
    return found == series_.end() ? 0 : count(found->second, slot);
  }
  // The free days between blocks: one level per free day wanted (as far as the week allows),
  // each paid when some window of (blocks - 1 + level) weekdays holds a lesson day per block.
  std::int64_t spacing(const std::pair<EntityId, EntityId>& series,
                       const domain::BlockPattern::FixedBlocks& pattern) const {
    std::uint64_t wanted = 0;
    // Gaps are summed, so only the total number of free days matters, not which pair of blocks it
    // lies between.
    for (std::uint8_t gap : pattern.gaps) wanted += gap;
    const std::uint64_t blocks = pattern.blocks.size();
    if (blocks == 0 || wanted == 0) return 0;
    // A set, so several lessons on one day count as a single lesson day.
    std::set<int> lesson_days;
    if (const auto found = series_.find(series); found != series_.end()) {
      for (const auto& [slot, count] : found->second)
        lesson_days.insert(static_cast<int>(slot.day_of_week));
    }
    std::int64_t cost = 0;
    // With 2 blocks and a gap of 2, the windows are 2 and 3 days wide. Lessons on Monday and
    // Wednesday pass the first but fill the second, costing one weight; Monday and Tuesday fail
    // both. Levels needing a window wider than 7 days are dropped.
    for (std::uint64_t level = 1; level <= wanted && blocks - 1 + level <= 7; ++level) {
      const auto width = static_cast<int>(blocks - 1 + level);
      bool violated = false;
      // Windows cover day numbers 0 to 6 and do not wrap into the next week.
      for (int start = 0; start + width <= 7; ++start) {
        const auto days = std::ranges::count_if(
            lesson_days, [&](int day) { return day >= start && day < start + width; });
        violated = violated || static_cast<std::uint64_t>(days) >= blocks;
      }
      if (violated) cost += weights_.block_spacing;
    }
    return cost;
  }

  const OptimizerInput& input_;
  ObjectiveWeights weights_;
  std::map<domain::DayOfWeek, std::vector<InputSlot>> days_;
  SlotCounts teacher_busy_;
  SlotCounts teacher_teaching_;
  SlotCounts group_busy_;
  // Keyed by class group and subject, or by the block id twice, then by slot.
  std::map<std::pair<EntityId, EntityId>, std::map<InputSlot, std::int64_t, SlotLess>> series_;
  std::map<InputSlot, std::int64_t, SlotLess> on_call_;
  std::map<EntityId, std::int64_t> activity_sessions_;
  // Keyed by activity and teacher, and read only for activities not scheduled Together.
  std::map<std::pair<EntityId, EntityId>, std::int64_t> activity_hours_;
};

}  // namespace tessaryn::optimizer::testing
