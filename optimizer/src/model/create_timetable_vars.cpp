/*
 * Creates the yes-or-no variables of the timetable for lessons, elective blocks, on-call duties
 * and activities, and then indexes them by slot and teacher, class group or room for the rules.
 * Slots blocked for a class group get no lesson or elective variable at all, so no later rule has
 * to forbid them. Lessons and electives also check the data and end with a setup error at the
 * first gap. The slot maps are filled last because they read the finished lists.
 */
#include "optimizer/src/model/create_timetable_vars.hpp"

#include <algorithm>

namespace tessaryn::optimizer {
namespace {

using domain::SlotKind;

// A room without subjects counts as general; rooms tied to a subject never enter the pool.
std::vector<std::pair<EntityId, std::int32_t>> general_rooms_by_capacity(
    const OptimizerInput& input) {
  std::vector<std::pair<EntityId, std::int32_t>> rooms;
  for (const InputRoom& room : input.rooms) {
    if (room.subject_ids.empty()) rooms.emplace_back(room.id, room.capacity);
  }
  // Largest first, as the search for a big enough room needs. Ties go by id, so the order does not
  // depend on how the input lists the rooms.
  std::ranges::stable_sort(rooms, [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  return rooms;
}

// The room choices of a subject: its dedicated rooms with enough seats, or else the pool of
// general rooms when one has enough seats. Empty when there is none.
std::vector<RoomChoice> room_choices(const OptimizerInput& input,
                                     const std::vector<std::pair<EntityId, std::int32_t>>& general,
                                     const EntityId& subject_id,
                                     std::optional<std::int32_t> seats) {
  std::vector<RoomChoice> choices;
  // One dedicated room, even a too small one, keeps the subject out of the general pool. If none
  // of its rooms has enough seats the result is empty, and the caller reports an error.
  const bool dedicated = std::ranges::any_of(
      input.rooms, [&](const InputRoom& room) { return room.subject_ids.contains(subject_id); });
  if (dedicated) {
    for (const InputRoom& room : input.rooms) {
      if (room.subject_ids.contains(subject_id) && (!seats || room.capacity >= *seats)) {
        choices.push_back(RoomChoice::room(room.id));
      }
    }
    return choices;
  }
  // Without a known number of students any room will do.
  const std::int32_t needed = seats.value_or(0);
  // With capacities 40, 30, 20 and 25 seats needed, the point lies after the 30, so the pool
  // qualifies. The pool is a single choice, which gives one variable per slot and not one per
  // general room.
  const auto big_enough = std::ranges::partition_point(
      general, [needed](const auto& room) { return room.second >= needed; });
  if (big_enough != general.begin()) choices.push_back(RoomChoice::pool(needed));
  return choices;
}

bool is_teacher(const OptimizerInput& input, const EntityId& id) {
  return std::ranges::any_of(input.teachers, [&](const InputTeacher& t) { return t.id == id; });
}

void add_busy_teachers(TimetableVars& vars, const InputSlot& slot, const EntityId& teacher,
                       const std::optional<EntityId>& co_teacher, Literal literal) {
  vars.teacher_slot_literals[{slot, teacher}].push_back(literal);
  // The same person in both roles is entered once; a literal listed twice would make the teacher
  // look double-booked.
  if (co_teacher && *co_teacher != teacher) {
    vars.teacher_slot_literals[{slot, *co_teacher}].push_back(literal);
  }
}

void add_room_use(TimetableVars& vars, const InputSlot& slot, const RoomChoice& room,
                  Literal literal) {
  // A named room is indexed by itself. A pool choice has no room yet, so its seats are recorded
  // for the slot instead.
  if (room.room_id) {
    vars.room_slot_literals[{slot, *room.room_id}].push_back(literal);
  } else {
    vars.slot_size_literals[slot].emplace_back(room.seats, literal);
  }
}

// Placements filled into the maps between two stop polls.
constexpr std::size_t kPlacementsPerStopPoll = 4096;

// False when `stopped` said so; the maps are then incomplete.
bool fill_slot_maps(TimetableVars& vars, const BuildStop& stopped) {
  for (std::size_t i = 0; i < vars.lesson_placements.size(); ++i) {
    // The first pass polls too, so a stop raised while the variables were made is noticed before
    // any filling.
    if (i % kPlacementsPerStopPoll == 0 && stopped()) return false;
    const LessonPlacement& p = vars.lesson_placements[i];
    add_room_use(vars, p.slot, p.room, p.literal);
    add_busy_teachers(vars, p.slot, p.teacher_id, p.co_teacher_id, p.literal);
    vars.group_slot_literals[{p.slot, p.class_group_id}].push_back(p.literal);
  }
  for (const ElectiveBlockVars& block : vars.elective_block_vars) {
    if (stopped()) return false;
    for (const ElectivePlacement& p : block.placements) {
      add_room_use(vars, p.slot, p.room, p.literal);
      add_busy_teachers(vars, p.slot, p.teacher_id, p.co_teacher_id, p.literal);
    }
    // Participants are occupied by the block's slot literal and not by its placements, since
    // several subjects of one block run in the same slot.
    for (const EntityId& participant : block.participant_ids) {
      for (const BlockSlotLiteral& entry : block.slot_literals) {
        vars.group_slot_literals[{entry.slot, participant}].push_back(entry.literal);
      }
    }
  }
  if (stopped()) return false;
  // Duties and activities share the teacher map with lessons, so a rule over one entry sees
  // everything that could occupy the teacher in that slot.
  for (const OnCallVar& duty : vars.on_call_vars) {
    vars.teacher_slot_literals[{duty.slot, duty.teacher_id}].push_back(duty.literal);
  }
  for (const ActivityVars& activity : vars.activity_vars) {
    for_each_activity_teacher_literal(
        activity, [&](const EntityId& teacher, const SlotLiteral& entry) {
          vars.teacher_slot_literals[{entry.slot, teacher}].push_back(entry.literal);
        });
  }
  return true;
}

std::vector<SlotLiteral> new_slot_literals(cp_sat::ModelBuilder& model,
                                           const std::vector<InputSlot>& class_slots) {
  std::vector<SlotLiteral> literals;
  for (const InputSlot& slot : class_slots) literals.push_back({slot, model.new_bool_var()});
  return literals;
}

// True once the kind's variables are made; false when `stopped` said so first.
using Made = std::expected<bool, OptimizerSetupError>;

// One placement per room choice and usable class slot, the choices outermost.
template <typename Usable, typename Place>
void add_placements(const std::vector<RoomChoice>& choices, const OptimizerInput& input,
                    const Usable& usable, const Place& place) {
  // The nesting fixes the order in which variables are made, and with it their numbers.
  for (const RoomChoice& choice : choices) {
    for (const InputSlot& slot : input.time_slots) {
      if (slot.kind == SlotKind::Class && usable(slot)) place(slot, choice);
    }
  }
}

Made add_lesson_vars(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                     const SlotIdSet& blocked, TimetableVars& vars, const BuildStop& stopped) {
  for (const InputClassGroup& group : input.class_groups) {
    if (stopped()) return false;
    for (const domain::WeeklySubjectRequirement& requirement : group.weekly_subject_requirements) {
      // The checks run in this order for each requirement, and the first failure ends the build,
      // so one error is reported even when the data have several.
      if (!requirement.teacher_id) {
        return std::unexpected(RequirementWithoutTeacher{group.id, requirement.subject_id});
      }
      if (!is_teacher(input, *requirement.teacher_id)) {
        return std::unexpected(TeacherNotFound{*requirement.teacher_id});
      }
      // The group's number of students sets the seats needed; when it is unknown, room size does
      // not matter.
      const std::vector<RoomChoice> choices = room_choices(
          input, vars.rooms_by_capacity, requirement.subject_id, group.number_of_students);
      if (choices.empty()) {
        return std::unexpected(NoRoomForRequirement{group.id, requirement.subject_id});
      }
      add_placements(
          choices, input,
          [&](const InputSlot& slot) {
            // Only the class group's blocks remove a slot here. A slot Blocked for the teacher
            // still gets its variable and is left to a later rule.
            return !blocked.contains({slot, group.id});
          },
          [&](const InputSlot& slot, const RoomChoice& choice) {
            vars.lesson_placements.push_back(LessonPlacement{
                slot, choice, group.id, requirement.subject_id, *requirement.teacher_id,
                model.new_bool_var(), requirement.co_teacher_id});
          });
    }
  }
  return true;
}

Made add_elective_vars(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                       const SlotIdSet& blocked, TimetableVars& vars, const BuildStop& stopped) {
  for (const InputElectiveBlock& block : input.elective_blocks) {
    if (stopped()) return false;
    ElectiveBlockVars block_vars;
    block_vars.block_id = block.id;
    // Remembers which slots got a block variable, so that subjects are placed in those and no
    // others.
    SlotMap<bool> block_slots;
    for (const InputSlot& slot : input.time_slots) {
      if (slot.kind != SlotKind::Class) continue;
      // One blocked participant takes the slot from the whole block, since all its groups attend
      // together.
      const bool usable = std::ranges::none_of(block.participant_ids, [&](const EntityId& group) {
        return blocked.contains({slot, group});
      });
      if (!usable) continue;
      // Says whether the block meets in this slot. The subject placements below get variables of
      // their own, and nothing here ties the two together.
      block_vars.slot_literals.push_back({slot, model.new_bool_var()});
      block_slots.emplace(slot, true);
    }
    for (const domain::ElectiveSubjectAssignment& assignment : block.subject_assignments) {
      if (!assignment.teacher_id) {
        return std::unexpected(ElectiveSubjectWithoutTeacher{block.id, assignment.subject_id});
      }
      if (!is_teacher(input, *assignment.teacher_id)) {
        return std::unexpected(TeacherNotFound{*assignment.teacher_id});
      }
      // No number of students is passed for an elective subject, so any room capacity is accepted.
      const std::vector<RoomChoice> choices =
          room_choices(input, vars.rooms_by_capacity, assignment.subject_id, std::nullopt);
      if (choices.empty()) {
        return std::unexpected(NoRoomForElectiveSubject{block.id, assignment.subject_id});
      }
      add_placements(
          choices, input, [&](const InputSlot& slot) { return block_slots.contains(slot); },
          [&](const InputSlot& slot, const RoomChoice& choice) {
            block_vars.placements.push_back(
                ElectivePlacement{slot, choice, assignment.subject_id, *assignment.teacher_id,
                                  model.new_bool_var(), assignment.co_teacher_id});
          });
    }
    block_vars.participant_ids.assign(block.participant_ids.begin(), block.participant_ids.end());
    // Added even when no slot was usable, so that positions keep matching the input's elective
    // blocks.
    vars.elective_block_vars.push_back(std::move(block_vars));
  }
  return true;
}

// False when `stopped` said so first.
bool add_on_call_vars(cp_sat::ModelBuilder& model, const OptimizerInput& input, TimetableVars& vars,
                      const BuildStop& stopped) {
  for (const InputTeacher& teacher : input.teachers) {
    if (stopped()) return false;
    // A turn that is missing from the teacher's counts, or has a count of zero, gives no duty
    // variables.
    const auto positive = [&](const EntityId& turn) {
      const auto count = teacher.on_call_by_turn.find(turn);
      return count != teacher.on_call_by_turn.end() && count->second > 0;
    };
    for (const InputSlot& slot : input.time_slots) {
      // The slot's kind is not checked: having a turn is what makes it open to on-call duty.
      if (slot.turn_id && positive(*slot.turn_id)) {
        vars.on_call_vars.push_back(OnCallVar{slot, teacher.id, model.new_bool_var()});
      }
    }
  }
  return true;
}

void add_activity_vars(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                       TimetableVars& vars) {
  std::vector<InputSlot> class_slots;
  std::ranges::copy_if(input.time_slots, std::back_inserter(class_slots),
                       [](const InputSlot& slot) { return slot.kind == SlotKind::Class; });
  for (const InputComplementaryActivity& activity : input.complementary_activities) {
    // Activities with nothing to place are skipped, so positions in activity_vars need not match
    // the input.
    if (activity.weekly_hours <= 0 || activity.teacher_ids.empty() || class_slots.empty()) continue;
    ActivityVars activity_vars{{}, activity.id, activity.weekly_hours};
    if (activity.scheduling == domain::ComplementaryScheduling::Together) {
      // All teachers share one variable per slot, so they attend at the same time. Three teachers
      // and 30 class slots make 30 variables here, against 90 when each is scheduled
      // independently.
      activity_vars.shape =
          TogetherActivity{activity.teacher_ids, new_slot_literals(model, class_slots)};
    } else {
      IndependentActivity independent;
      for (const EntityId& teacher : activity.teacher_ids) {
        independent.per_teacher.push_back({teacher, new_slot_literals(model, class_slots)});
      }
      activity_vars.shape = std::move(independent);
    }
    vars.activity_vars.push_back(std::move(activity_vars));
  }
}

}  // namespace

std::expected<std::optional<TimetableVars>, OptimizerSetupError> create_timetable_vars(
    cp_sat::ModelBuilder& model, const OptimizerInput& input, const BuildStop& stopped) {
  TimetableVars vars;
  SlotIdSet blocked;
  for (const InputSlotBlock& block : input.class_group_slot_blocks) {
    blocked.insert({block.slot, block.class_group_id});
  }
  // Has to come before the lesson and elective steps, which read this list for their room choices.
  vars.rooms_by_capacity = general_rooms_by_capacity(input);

  // The kinds in this order: the model's variables are numbered as they are made.
  for (const auto& add : {add_lesson_vars, add_elective_vars}) {
    // An error and a stop are told apart here: the first is passed on, the second becomes an empty
    // optional.
    const Made made = add(model, input, blocked, vars, stopped);
    if (!made) return std::unexpected(made.error());
    if (!*made) return std::nullopt;
  }
  if (!add_on_call_vars(model, input, vars, stopped)) return std::nullopt;
  add_activity_vars(model, input, vars);

  // Runs once all kinds exist; a variable made after this would be missing from the maps.
  if (!fill_slot_maps(vars, stopped)) return std::nullopt;
  for (const InputClassGroup& group : input.class_groups) {
    // Groups without a preferred room get no entry, and for a repeated group id the last one wins.
    if (group.preferred_room_id)
      vars.preferred_rooms.insert_or_assign(group.id, *group.preferred_room_id);
  }
  return vars;
}

}  // namespace tessaryn::optimizer
