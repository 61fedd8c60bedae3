/*
 * Turns a solver answer into a roster by reading which literals are true. Status and figures are
 * copied first, and an answer without a solution ends there. Otherwise lessons and electives are
 * read, then on-call duties, then complementary activities, with one true-literal test shared by
 * the three passes. The model gives a pool placement a seat count but no room, so concrete rooms
 * are picked slot by slot before lessons and electives are listed. Those picks are keyed by
 * placement index, so both steps must walk the same unchanged variable lists.
 */
#include "optimizer/src/run/read_roster_solution.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "cp_sat/src/model/literal.hpp"

namespace tessaryn::optimizer {
namespace {

using roster::RosterStatus;

// What orders two requests of one slot with the same seats and kind: a lesson's class group,
// subject and teacher; an elective subject's subject and teacher.
struct RequestTieBreak {
  // The defaulted comparison goes through the fields in declaration order, so reordering them
  // changes who is served first. Lessons and electives fill them differently, but the sort
  // separates the two kinds before it compares tie breaks.
  EntityId owner;
  EntityId subject_or_teacher;
  EntityId teacher;
  friend auto operator<=>(const RequestTieBreak&, const RequestTieBreak&) = default;
};

// One pool placement that needs a room in a slot. It carries its own indexes because sorting the
// requests loses their original positions.
struct RoomRequest {
  bool elective = false;
  std::size_t block = 0;  // elective subjects only
  std::size_t placement = 0;
  RequestTieBreak tie_break;
  std::int32_t seats = 0;
  std::optional<EntityId> preferred_room;
  // Empty until a room is given; others_fit counts a request as waiting while this is empty.
  std::optional<EntityId> room;
};

using FreeRooms = std::vector<std::pair<EntityId, std::int32_t>>;

RosterStatus status_of(cp_sat::CpSolverStatus status) {
  switch (status) {
    case cp_sat::OPTIMAL:
      return RosterStatus::Optimal;
    case cp_sat::FEASIBLE:
      return RosterStatus::Feasible;
    case cp_sat::INFEASIBLE:
      return RosterStatus::Infeasible;
    // Every other status, such as an unknown result or an invalid model, is read as no answer.
    default:
      return RosterStatus::Unknown;
  }
}

// Whether the other requests still without a room fit the rooms left, largest into largest.
bool others_fit(const std::vector<RoomRequest>& requests, const RoomRequest& candidate,
                const FreeRooms& free, const EntityId& taken) {
  std::vector<std::int32_t> demands;
  for (const RoomRequest& request : requests) {
    // The candidate is recognised by its address, so it must be an element of this very vector and
    // not a copy.
    if (&request != &candidate && !request.room) demands.push_back(request.seats);
  }
  std::vector<std::int32_t> capacities;
  for (const auto& [id, capacity] : free) {
    if (id != taken) capacities.push_back(capacity);
  }
  // With more requests than rooms this refuses each preference, because the waiting requests
  // outnumber what would be left.
  if (demands.size() > capacities.size()) return false;
  std::ranges::sort(demands, std::greater{});
  std::ranges::sort(capacities, std::greater{});
  for (std::size_t k = 0; k < demands.size(); ++k) {
    // Comparing the k-th largest of each list is enough: if it fails, k + 1 requests need a size
    // that at most k rooms have. Demands 30 and 20 against capacities 35 and 18 fail at the second
    // pair.
    if (demands[k] > capacities[k]) return false;
  }
  return true;
}

// Works in two passes: preferred rooms where they cost nobody else a place, then the remaining
// rooms by size. The free list is taken by value, so each slot starts from the full list. A
// request that fits nowhere keeps an empty room.
void assign_rooms_in_slot(std::vector<RoomRequest>& requests, FreeRooms free) {
  // Sorted before references to the elements are taken. The order also settles who wins a room
  // that two requests prefer: more seats first, then lessons before electives, then the tie break.
  std::ranges::stable_sort(requests, [](const RoomRequest& a, const RoomRequest& b) {
    if (a.seats != b.seats) return a.seats > b.seats;
    if (a.elective != b.elective) return !a.elective;
    return a.tie_break < b.tie_break;
  });
  for (RoomRequest& request : requests) {
    if (!request.preferred_room || free.empty()) continue;
    const auto preferred =
        std::ranges::find(free, *request.preferred_room, &FreeRooms::value_type::first);
    if (preferred == free.end() || preferred->second < request.seats) continue;
    // With rooms of 30 and 20 seats, a request for 20 that prefers the larger room is refused
    // while one for 30 still waits, since only 20 seats would remain for it.
    if (!others_fit(requests, request, free, preferred->first)) continue;
    request.room = preferred->first;
    // The id is copied into the request first, because erasing invalidates the iterator.
    free.erase(preferred);
  }
  // Equal capacities are ordered by id, so the choice does not depend on the incoming order of the
  // rooms.
  std::ranges::sort(free, [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::size_t offered = 0;
  for (RoomRequest& request : requests) {
    if (request.room) continue;
    if (offered >= free.size()) break;
    // A room too small for this request stays on offer for the next, smaller one. Requests for 30
    // and 25 with rooms of 28 and 26 leave the first without a room and give the second the 28.
    if (free[offered].second >= request.seats) request.room = free[offered++].first;
  }
}

// Concrete rooms for the pool lessons and elective subjects that are on, chosen slot by slot.
struct PooledRooms {
  std::map<std::size_t, EntityId> lessons;                             // by placement
  std::map<std::pair<std::size_t, std::size_t>, EntityId> electives;  // by block, placement
};

// Gathers the requests of a slot before assigning any, since one choice depends on the others.
// Placements with a fixed room are skipped here.
template <class On>
PooledRooms pooled_rooms(const TimetableVars& vars, const On& on) {
  SlotMap<std::vector<RoomRequest>> requests_by_slot;
  for (std::size_t i = 0; i < vars.lesson_placements.size(); ++i) {
    const LessonPlacement& p = vars.lesson_placements[i];
    if (!p.room.is_pool() || !on(p.literal)) continue;
    RoomRequest request{false, 0, i, {p.class_group_id, p.subject_id, p.teacher_id},
                        p.room.seats, {}, {}};
    if (const auto preferred = vars.preferred_rooms.find(p.class_group_id);
        preferred != vars.preferred_rooms.end()) {
      request.preferred_room = preferred->second;
    }
    requests_by_slot[p.slot].push_back(request);
  }
  for (std::size_t b = 0; b < vars.elective_block_vars.size(); ++b) {
    const auto& placements = vars.elective_block_vars[b].placements;
    for (std::size_t j = 0; j < placements.size(); ++j) {
      const ElectivePlacement& p = placements[j];
      if (!p.room.is_pool() || !on(p.literal)) continue;
      // Elective subjects carry no preferred room, so they take part only in the second pass.
      requests_by_slot[p.slot].push_back(RoomRequest{
          true, b, j, {p.subject_id, p.teacher_id, EntityId{}}, p.room.seats, {}, {}});
    }
  }
  PooledRooms rooms;
  for (auto& [slot, requests] : requests_by_slot) {
    assign_rooms_in_slot(requests, vars.rooms_by_capacity);
    for (const RoomRequest& request : requests) {
      if (!request.room) continue;
      if (request.elective) {
        rooms.electives.emplace(std::pair{request.block, request.placement}, *request.room);
      } else {
        rooms.lessons.emplace(request.placement, *request.room);
      }
    }
  }
  return rooms;
}

// An empty result means the placement got no pool room or has a fixed one; room_for ignores it in
// the second case.
template <class Key>
std::optional<EntityId> found_room(const std::map<Key, EntityId>& rooms, const Key& key) {
  const auto found = rooms.find(key);
  return found == rooms.end() ? std::nullopt : std::optional(found->second);
}

// The lessons and elective sessions that are on, each in its room; a fixed room already taken
// in the slot leaves its placement out.
template <class On>
void read_lessons_and_electives(const TimetableVars& vars, const On& on,
                                roster::RosterSolution& solution) {
  const PooledRooms pooled = pooled_rooms(vars, on);
  SlotIdSet claimed_rooms;
  const auto room_for = [&](const InputSlot& slot, const RoomChoice& choice,
                            std::optional<EntityId> pooled_room) -> std::optional<EntityId> {
    if (choice.is_pool()) return pooled_room;
    // The insert fails when the slot and room pair is already claimed, so the first placement read
    // keeps the room. Lessons are read before electives and therefore win.
    if (!claimed_rooms.insert({slot, *choice.room_id}).second) return std::nullopt;
    return choice.room_id;
  };
  for (std::size_t i = 0; i < vars.lesson_placements.size(); ++i) {
    const LessonPlacement& p = vars.lesson_placements[i];
    if (!on(p.literal)) continue;
    const std::optional<EntityId> room = room_for(p.slot, p.room, found_room(pooled.lessons, i));
    if (!room) continue;
    solution.assignments.push_back(roster::RosteredAssignment{.class_group_id = p.class_group_id,
                                                              .subject_id = p.subject_id,
                                                              .teacher_id = p.teacher_id,
                                                              .co_teacher_id = p.co_teacher_id,
                                                              .room_id = *room,
                                                              .slot = rostering_slot(p.slot)});
  }
  for (std::size_t b = 0; b < vars.elective_block_vars.size(); ++b) {
    const ElectiveBlockVars& block = vars.elective_block_vars[b];
    for (const BlockSlotLiteral& entry : block.slot_literals) {
      if (!on(entry.literal)) continue;
      roster::RosteredElectiveSession session{
          .block_id = block.block_id,
          .slot = rostering_slot(entry.slot),
          .participating_class_group_ids = block.participant_ids,
          .subject_sessions = {}};
      for (std::size_t j = 0; j < block.placements.size(); ++j) {
        const ElectivePlacement& p = block.placements[j];
        // The block's placements cover various slots, so those belonging to another slot of the
        // block are passed over.
        if (!(p.slot == entry.slot) || !on(p.literal)) continue;
        const std::optional<EntityId> room =
            room_for(p.slot, p.room, found_room(pooled.electives, std::pair{b, j}));
        if (!room) continue;
        session.subject_sessions.push_back(
            roster::RosteredElectiveSubjectSession{.subject_id = p.subject_id,
                                                   .teacher_id = p.teacher_id,
                                                   .co_teacher_id = p.co_teacher_id,
                                                   .room_id = *room});
      }
      // The session is listed even if none of its subjects got a room.
      solution.elective_sessions.push_back(std::move(session));
    }
  }
}

// Each duty literal covers one teacher in one slot; they are grouped so that a slot yields a
// single session with its teachers.
template <class On>
void read_on_call(const TimetableVars& vars, const On& on, roster::RosterSolution& solution) {
  SlotMap<std::vector<EntityId>> on_call_by_slot;
  for (const OnCallVar& duty : vars.on_call_vars) {
    if (on(duty.literal)) on_call_by_slot[duty.slot].push_back(duty.teacher_id);
  }
  for (auto& [slot, teachers] : on_call_by_slot) {
    solution.on_call_sessions.push_back(
        {.slot = rostering_slot(slot), .teacher_ids = std::move(teachers)});
  }
}

template <class On>
void read_complementary(const TimetableVars& vars, const On& on,
                        roster::RosterSolution& solution) {
  for (const ActivityVars& activity : vars.activity_vars) {
    // A together activity has one literal per slot for the whole group, so a true one lists the
    // full set of teachers.
    if (const auto* together = std::get_if<TogetherActivity>(&activity.shape)) {
      for (const SlotLiteral& entry : together->slot_literals) {
        if (on(entry.literal)) {
          solution.complementary_sessions.push_back({.activity_id = activity.activity_id,
                                                     .slot = rostering_slot(entry.slot),
                                                     .teacher_ids = together->teacher_ids});
        }
      }
      continue;
    }
    // Here teachers have their own literals and may differ by slot. If A and B are on in one slot
    // and B alone in another, the result is one session with both and one with B.
    SlotMap<std::vector<EntityId>> teachers_by_slot;
    for (const TeacherSlotLiterals& teacher :
         std::get<IndependentActivity>(activity.shape).per_teacher) {
      for (const SlotLiteral& entry : teacher.slot_literals) {
        if (on(entry.literal)) teachers_by_slot[entry.slot].push_back(teacher.teacher_id);
      }
    }
    for (auto& [slot, teachers] : teachers_by_slot) {
      solution.complementary_sessions.push_back({.activity_id = activity.activity_id,
                                                 .slot = rostering_slot(slot),
                                                 .teacher_ids = std::move(teachers)});
    }
  }
}

}  // namespace

roster::RosterSolution read_roster_solution(const cp_sat::CpSolverResponse& response,
                                            const TimetableVars& vars, double ideal_objective,
                                            double worst_objective) {
  roster::RosterSolution solution;
  solution.metadata.status = status_of(response.status());
  // This is the value of the objective this solve minimised; the caller adds the preference cost
  // when preferences were not part of it.
  solution.metadata.objective_value = response.objective_value();
  solution.metadata.best_objective_bound = response.best_objective_bound();
  // The time of this solve alone; the run replaces it with its own total when it returns a found
  // roster.
  solution.metadata.elapsed_secs = response.wall_time();
  solution.metadata.ideal_objective = ideal_objective;
  solution.metadata.worst_objective = worst_objective;
  // Without a solution there are no literal values to read, so this return must come before the
  // passes below. The caller still gets the status and figures.
  if (solution.metadata.status != RosterStatus::Optimal &&
      solution.metadata.status != RosterStatus::Feasible) {
    return solution;
  }
  const auto on = [&](Literal literal) {
    return cp_sat::literal_is_true(literal, response.solution());
  };
  read_lessons_and_electives(vars, on, solution);
  read_on_call(vars, on, solution);
  read_complementary(vars, on, solution);
  return solution;
}

}  // namespace tessaryn::optimizer
