/*
 * Expresses rules that may be unsatisfiable as constraints that can be broken at a price. The
 * functions look up literals in model.vars, post a constraint containing an extra variable that
 * can absorb the violation, pass that variable to price_relaxation and append a matching record to
 * model.relaxations. In the linear sums the variable has a plus sign where a rule asks for enough
 * and a minus sign where it sets a ceiling. Placement variables are only read here, so model.vars
 * has to be filled first.
 */
#include "optimizer/src/model/elastic_rules.hpp"

#include <algorithm>
#include <map>

#include "optimizer/src/input/teacher_blocked_slots.hpp"
#include "optimizer/src/model/day_index.hpp"
#include "optimizer/src/model/lesson_rules.hpp"
#include "optimizer/src/model/model_terms.hpp"
#include "optimizer/src/model/teaching_slot_index.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// Falls back to "?" when the id is not in the input, so the activity still gets its constraint and
// record.
std::string activity_name(const OptimizerInput& input, const EntityId& id) {
  const auto activity =
      std::ranges::find(input.complementary_activities, id, &InputComplementaryActivity::id);
  return activity == input.complementary_activities.end() ? "?" : activity->name;
}

// The general rooms with at least `seats` seats: a prefix of the descending list.
std::int64_t rooms_with_capacity(const TimetableVars& vars, std::int32_t seats) {
  const auto end = std::ranges::partition_point(
      vars.rooms_by_capacity, [seats](const auto& room) { return room.second >= seats; });
  return end - vars.rooms_by_capacity.begin();
}

// Posts held + missing = holdable, so the activity can neither exceed holdable nor fall short of
// it without paying. With holdable 3 and two literals true, missing is 1. Whatever part of hours
// lies above holdable cannot be changed by the solver, so it goes into the record as a constant
// instead of into the variable.
void add_activity_share(TimetableModel& model, const std::vector<SlotLiteral>& slots,
                        std::int64_t hours, const EntityId& activity_id, const std::string& name,
                        std::int64_t weight) {
  LinearExpr held;
  for (const SlotLiteral& entry : slots) held.add_literal(entry.literal);
  // Has to run before missing joins the expression, so that the bound is worked out from the slot
  // literals alone.
  const std::int64_t holdable = within_week(hours, held);
  const Literal missing = model.builder.new_int_var(holdable);
  held.add_literal(missing);
  model.builder.add_linear_constraint(std::move(held), holdable, holdable);
  price_relaxation(model, missing, weight, holdable);
  model.relaxations.emplace_back(
      ActivityRelaxation{missing, activity_id, name, hours - holdable});
}

}  // namespace

// Posts cover + missing >= holdable for each slot that asks for at least one on-call teacher. This
// is a floor, so extra teachers on duty are allowed and cost nothing here. If 3 are required but
// holdable is 2, the constraint aims for 2 and the record carries the remaining 1 as a fixed
// shortage.
void add_on_call_cover(TimetableModel& model, const OptimizerInput& input,
                       const ObjectiveWeights& weights) {
  for (const InputSlot& slot : input.time_slots) {
    const std::int64_t required = slot.on_call_teachers_required;
    if (required < 1) continue;
    LinearExpr cover;
    for (const OnCallVar& duty : model.vars.on_call_vars) {
      if (duty.slot == slot) cover.add_literal(duty.literal);
    }
    const std::int64_t holdable = within_week(required, cover);
    const Literal missing = model.builder.new_int_var(holdable);
    cover.add_literal(missing);
    model.builder.add_linear_constraint(std::move(cover), holdable, ModelBuilder::kNoUpperBound);
    price_relaxation(model, missing, weights.on_call, holdable);
    model.relaxations.emplace_back(OnCallRelaxation{missing, slot, required - holdable});
  }
}

// Posts booked - excess <= 1 per room and slot. With three candidate lessons excess can reach 2,
// which is just enough to allow all three at once: 3 - 2 = 1. A room with a single candidate in a
// slot cannot clash, so it gets no variable.
void add_room_double_booking(TimetableModel& model, const ObjectiveWeights& weights) {
  for (const auto& [key, literals] : model.vars.room_slot_literals) {
    const std::int64_t uses = static_cast<std::int64_t>(literals.size());
    if (uses < 2) continue;
    const Literal excess = model.builder.new_int_var(uses - 1);
    LinearExpr booked = sum_of(literals);
    booked.add_expr(LinearExpr::from_weighted_literal(excess, -1));
    model.builder.add_linear_constraint(std::move(booked), ModelBuilder::kNoLowerBound, 1);
    price_relaxation(model, excess, weights.rooms, uses - 1);
    model.relaxations.emplace_back(RoomDoubleBookingRelaxation{key.second, excess, key.first});
  }
}

// Checks, for each distinct seat count requested in a slot, that the lessons needing at least that
// many seats fit into the rooms that large. With rooms of 30, 25 and 20 seats and requests for 28,
// 28 and 22, threshold 22 has three requests for two rooms and threshold 28 has two for one.
// Looking at the total alone would miss this, since three requests do fit three rooms.
void add_general_room_capacity(TimetableModel& model, const ObjectiveWeights& weights) {
  for (const auto& [slot, requests] : model.vars.slot_size_literals) {
    std::vector<std::int32_t> thresholds;
    for (const auto& [seats, literal] : requests) thresholds.push_back(seats);
    std::ranges::sort(thresholds);
    thresholds.erase(std::ranges::unique(thresholds).begin(), thresholds.end());

    // Rules are gathered before any is posted because they share one shortage variable, whose
    // upper bound is the largest excess among them.
    struct Kept {
      std::vector<Literal> literals;
      std::int64_t rooms;
    };
    std::vector<Kept> kept;
    std::int64_t largest_excess = 0;
    for (const std::int32_t threshold : thresholds) {
      std::vector<Literal> needing;
      for (const auto& [seats, literal] : requests) {
        if (seats >= threshold) needing.push_back(literal);
      }
      const std::int64_t rooms = rooms_with_capacity(model.vars, threshold);
      const std::int64_t excess = static_cast<std::int64_t>(needing.size()) - rooms;
      // Even with every one of these literals true there are enough rooms, so the constraint could
      // never bind.
      if (excess <= 0) continue;
      largest_excess = std::max(largest_excess, excess);
      kept.push_back({std::move(needing), rooms});
    }
    if (kept.empty()) continue;
    // One variable serves all thresholds of the slot, so the price follows the worst overshoot and
    // not the sum: in the example above both thresholds are over by 1, and shortage is 1, not 2.
    const Literal shortage = model.builder.new_int_var(largest_excess);
    for (const Kept& rule : kept) {
      LinearExpr seated = sum_of(rule.literals);
      seated.add_expr(LinearExpr::from_weighted_literal(shortage, -1));
      model.builder.add_linear_constraint(std::move(seated), ModelBuilder::kNoLowerBound,
                                          rule.rooms);
    }
    price_relaxation(model, shortage, weights.rooms, largest_excess);
    model.relaxations.emplace_back(RoomCapacityRelaxation{shortage, slot});
  }
}

// A together activity has one slot list and so one share of the hours, while an independent one
// gives each teacher a separate share of the full hours, with a separate relaxation. Negative
// weekly hours count as 0.
void add_activity_hours(TimetableModel& model, const OptimizerInput& input,
                        const ObjectiveWeights& weights) {
  for (const ActivityVars& activity : model.vars.activity_vars) {
    const std::int64_t hours = std::max<std::int64_t>(activity.weekly_hours, 0);
    const std::string name = activity_name(input, activity.activity_id);
    if (const auto* together = std::get_if<TogetherActivity>(&activity.shape)) {
      add_activity_share(model, together->slot_literals, hours, activity.activity_id, name,
                         weights.activity);
      continue;
    }
    for (const TeacherSlotLiterals& teacher :
         std::get<IndependentActivity>(activity.shape).per_teacher) {
      add_activity_share(model, teacher.slot_literals, hours, activity.activity_id, name,
                         weights.activity);
    }
  }
}

// Each literal of the teacher in a Blocked slot is bounded by used, so a single true literal
// forces used to 1. Several literals in the same slot still cost one violation. Without an entry
// in teacher_slot_literals nothing can place the teacher there, and no variable is needed.
void add_teacher_blocked_slots(TimetableModel& model, const OptimizerInput& input,
                               const ObjectiveWeights& weights) {
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level != domain::TeacherSlotAvoidanceLevel::Blocked) continue;
    const auto entry =
        model.vars.teacher_slot_literals.find({avoidance.slot, avoidance.teacher_id});
    if (entry == model.vars.teacher_slot_literals.end()) continue;
    const Literal used = model.builder.new_bool_var();
    for (Literal literal : entry->second) model.builder.add_le(literal, used);
    price_relaxation(model, used, weights.blocked, 1);
    model.relaxations.emplace_back(
        BlockedSlotRelaxation{avoidance.teacher_id, used, avoidance.slot});
  }
}

// Posts taught + shortfall >= minimum per teacher and weekday, with a configured minimum below 1
// raised to 1. Literals in the teacher's blocked slots are left out, so teaching there does not
// help to reach the minimum.
void add_daily_teaching_minimum(TimetableModel& model, const OptimizerInput& input,
                                const ObjectiveWeights& weights) {
  const std::int64_t minimum =
      std::max<std::int64_t>(input.rostering_objectives.min_daily_teaching_slots.minimum, 1);
  const SlotIdMap<std::vector<Literal>> teaching =
      teaching_literals_by_teacher_slot(input, model.vars);
  const SlotIdSet blocked = teacher_blocked_slots(input);
  const DayIndex days = class_slots_by_day(input);
  for (const InputTeacher& teacher : input.teachers) {
    for (const auto& [day, slots] : days) {
      LinearExpr taught;
      std::int64_t usable = 0;
      for (const InputSlot& slot : slots) {
        if (blocked.contains({slot, teacher.id})) continue;
        const auto entry = teaching.find({slot, teacher.id});
        if (entry == teaching.end()) continue;
        for (Literal literal : entry->second) taught.add_literal(literal);
        ++usable;
      }
      // A day with fewer usable slots than the minimum is exempt rather than penalised: with a
      // minimum of 2 and one usable slot, no constraint is added. This also covers days on which
      // the teacher has no teaching literals at all.
      if (usable < minimum) continue;
      const Literal shortfall = model.builder.new_int_var(minimum);
      taught.add_literal(shortfall);
      model.builder.add_linear_constraint(std::move(taught), minimum, ModelBuilder::kNoUpperBound);
      price_relaxation(model, shortfall, weights.daily_minimum, minimum);
      model.relaxations.emplace_back(DailyMinimumRelaxation{day, shortfall, teacher.id});
    }
  }
}

// Posts busy - excess <= maximum over all time slots, whatever their kind. With a maximum of 20
// and 23 true literals, excess has to be at least 3. A configured maximum below 1 is raised to 1,
// and teachers without any entry are skipped.
void add_weekly_in_school_cap(TimetableModel& model, const OptimizerInput& input,
                              const ObjectiveWeights& weights) {
  const std::int64_t maximum =
      std::max<std::int64_t>(input.rostering_objectives.max_weekly_in_school_slots.maximum, 1);
  const std::int64_t slot_count = static_cast<std::int64_t>(input.time_slots.size());
  for (const InputTeacher& teacher : input.teachers) {
    LinearExpr busy;
    bool any_entry = false;
    for (const InputSlot& slot : input.time_slots) {
      const auto entry = model.vars.teacher_slot_literals.find({slot, teacher.id});
      if (entry == model.vars.teacher_slot_literals.end()) continue;
      any_entry = true;
      for (Literal literal : entry->second) busy.add_literal(literal);
    }
    if (!any_entry) continue;
    const Literal excess = model.builder.new_int_var(slot_count);
    busy.add_expr(LinearExpr::from_weighted_literal(excess, -1));
    model.builder.add_linear_constraint(std::move(busy), ModelBuilder::kNoLowerBound, maximum);
    price_relaxation(model, excess, weights.weekly_cap, slot_count);
    model.relaxations.emplace_back(WeeklyCapRelaxation{excess, teacher.id});
  }
}

// Posts honoured + broken >= 1, so a pin whose literals are all false forces broken to 1. A pin
// for which pin_literal_sum gives no expression ends the loop with an error; constraints and
// records of earlier pins stay in the model by then.
std::expected<void, OptimizerSetupError> add_pin_relaxations(TimetableModel& model,
                                                             const OptimizerInput& input) {
  for (const InputPin& pin : input.roster_pins) {
    std::optional<LinearExpr> honoured = pin_literal_sum(input, model.vars, pin);
    if (!honoured) return std::unexpected(stale_pin_error(pin));
    const Literal broken = model.builder.new_bool_var();
    honoured->add_literal(broken);
    model.builder.add_linear_constraint(std::move(*honoured), 1, ModelBuilder::kNoUpperBound);
    price_relaxation(model, broken, kPinWeight, 1);
    model.relaxations.emplace_back(PinRelaxation{broken, pin});
  }
  return {};
}

}  // namespace tessaryn::optimizer
